/*
 * Implements the riqgen command. parse turns the argument list into an Arguments value and returns
 * a German reason at the first error. runRiqgen then checks the output extension and takes one of
 * two paths: a strip sheet goes through writeStrip, while a single card combines the --loch holes
 * with random ones and renders them. Both paths save the picture and write the ground truth as a
 * .json file with the same stem next to it. Exit codes are 0 for success, 1 when generating or
 * writing fails, and 2 for usage errors, including std::invalid_argument thrown by the generators.
 */
#include "RiqgenCommand.h"

#include "AirRifleStrip.h"
#include "HoleSets.h"
#include "PictureFiles.h"
#include "TargetGenerator.h"

#include <cctype>
#include <charconv>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace riq::testgen {

namespace {

// Used only for a card when neither --schuss nor any --loch is given; with a --loch the random
// count defaults to 0 instead.
constexpr int DefaultShots = 5;

// Numbers always with a decimal point: the comma separates the two values of --loch.
std::optional<double> parseDouble(std::string_view text)
{
    // std::from_chars refuses a leading '+', so one is dropped here and "+1.5" parses; a lone "+"
    // leaves empty text and is refused below.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1.5mm" stops early at 'm' and is refused, as is an empty
    // string.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Unlike parseDouble, no '+' is stripped, so "+3" is refused. Values out of the type's range fail
// with result_out_of_range, and "-1" fails for uint64_t.
template <class Int> std::optional<Int> parseInt(std::string_view text)
{
    Int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// "a<separator>b" as two numbers.
std::optional<std::pair<double, double>> parsePair(std::string_view text, char separator)
{
    // Splits at the first separator only: "1,2,3" gives "1" and "2,3", and the second half fails
    // because ",3" is left over.
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    const auto a = parseDouble(text.substr(0, at)), b = parseDouble(text.substr(at + 1));
    if (!a || !b)
        return std::nullopt;
    return std::pair(*a, *b);
}

// Everything the command line sets. cardOnly and stripOnly remember which type-specific options
// appeared, so that the check after the loop can refuse them for the other type.
struct Arguments {
    GeneratorOptions options;
    // Left empty when --schuss is absent, so that the card and strip paths can each pick their own
    // default.
    std::optional<int> shots;
    bool overlap = false;
    std::vector<HolePosition> holes;
    std::string output;
    // --typ LG: a sheet of air-rifle strips instead of one air-pistol card.
    bool strip = false;
    StripSheetOptions sheet;
    std::vector<std::string> cardOnly; // card options given, refused for strips
    std::vector<std::string> stripOnly; // strip options given, refused for a card
};

// Fills args; the German reason when an argument is wrong, empty otherwise.
std::string parse(std::span<const std::string_view> list, Arguments& a)
{
    // Flags without a value are handled first; every other name takes the next list entry as its
    // value, which advances i by two.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string_view name = list[i];
        if (name == "--ueberlappung") {
            a.overlap = true;
            a.cardOnly.emplace_back(name);
            continue;
        }
        if (name == "--kopfueber") {
            a.sheet.upsideDown = true;
            a.stripOnly.emplace_back(name);
            continue;
        }
        if (name == "--ohne-ringzahlen") {
            a.options.strokeNumbers = false;
            continue;
        }
        // A name with nothing after it: "--seed" as the last argument reports a missing value,
        // while a bare word such as "foo" reports an unknown argument.
        if (i + 1 == list.size())
            return name.starts_with("--") ? "zu " + std::string(name) + " fehlt der Wert"
                                          : "unbekanntes Argument " + std::string(name);
        const std::string_view value = list[++i];
        // Built before the name is matched, so that every branch below can return the same
        // message.
        const std::string bad = "ungültiger Wert für " + std::string(name) + ": " + std::string(value);
        GeneratorOptions& o = a.options;
        if (name == "--typ") {
            if (value != "LP" && value != "LG")
                return bad;
            // Given twice, the last --typ wins.
            a.strip = value == "LG";
        } else if (name == "--streifen" || name == "--fehlend") {
            const auto v = parseInt<int>(value);
            // --fehlend only has to be non-negative here; --streifen must be 1 to 4.
            if (!v || *v < 0 || (name == "--streifen" && (*v < 1 || *v > 4)))
                return bad;
            if (name == "--streifen")
                a.sheet.strips = *v;
            else
                a.sheet.missingCards.push_back(*v);
            a.stripOnly.emplace_back(name);
        } else if (name == "--seed") {
            const auto v = parseInt<uint64_t>(value);
            if (!v)
                return bad;
            o.seed = *v;
        } else if (name == "--schuss") {
            // Kept as an optional so that "not given" stays distinguishable from 0; the allowed
            // range is 0 to 200.
            a.shots = parseInt<int>(value);
            if (!a.shots || *a.shots < 0 || *a.shots > 200)
                return bad;
        } else if (name == "--rauschen" || name == "--unschaerfe" || name == "--schraeg") {
            // No range is checked here; for a card checkOptions limits the skew, and for strips
            // the value is copied over by takeCommonOptions.
            const auto v = parseDouble(value);
            if (!v)
                return bad;
            (name == "--rauschen" ? o.noiseSigma : name == "--unschaerfe" ? o.blurSigmaPx : o.skewDegrees) = *v;
        } else if (name == "--jpeg" || name == "--drehung") {
            const auto v = parseInt<int>(value);
            // --jpeg must be at least 1 here, and its upper bound is left to later checks;
            // --drehung takes any integer here and checkOptions limits it to 0 … 3.
            if (!v || (name == "--jpeg" && *v < 1))
                return bad;
            (name == "--jpeg" ? o.jpegQuality : o.quarterTurns) = *v;
            if (name == "--drehung")
                a.cardOnly.emplace_back(name);
        } else if (name == "--verschiebung") {
            // Recorded before the value is parsed, so that the option counts as given even if its
            // value is then refused.
            a.cardOnly.emplace_back(name);
            // The pair is tried first: "2,3" shifts by 2 mm right and 3 mm down, while a single
            // "2" shifts both axes by 2 mm.
            if (const auto both = parsePair(value, ',')) {
                o.shiftXMm = both->first;
                o.shiftYMm = both->second;
            } else if (const auto v = parseDouble(value)) {
                o.shiftXMm = o.shiftYMm = *v;
            } else {
                return bad;
            }
        } else if (name == "--loch") {
            a.cardOnly.emplace_back(name);
            const auto hole = parsePair(value, ',');
            if (!hole)
                return bad;
            a.holes.push_back({ hole->first, hole->second });
        } else if (name == "--groesse") {
            a.cardOnly.emplace_back(name);
            // "800x600" gives w 800 and h 600. Without an 'x', h stays empty and the value is
            // refused; "800x" fails because the part after 'x' is empty.
            const std::size_t x = value.find('x');
            const auto w = parseInt<int>(value.substr(0, x));
            const auto h = x == std::string_view::npos ? std::nullopt : parseInt<int>(value.substr(x + 1));
            if (!w || !h)
                return bad;
            o.width = *w;
            o.height = *h;
        } else if (name == "--ausgabe") {
            // Repeated --ausgabe: the last one wins. An empty value ends up at the "--ausgabe
            // fehlt" check below.
            a.output = std::string(value);
        } else {
            return "unbekanntes Argument " + std::string(name);
        }
    }
    // The checks after the loop run in a fixed order: missing output first, then card options
    // given with --typ LG, then strip options given without it. Each reports the first such option
    // in command-line order.
    if (a.output.empty())
        return "--ausgabe fehlt";
    if (a.strip && !a.cardOnly.empty())
        return a.cardOnly.front() + " gilt nicht für --typ LG";
    if (!a.strip && !a.stripOnly.empty())
        return a.stripOnly.front() + " gilt nur für --typ LG";
    return {};
}

// Prints the reason, a blank line and the full usage text, and returns the exit code 2 for bad
// arguments.
int usageError(std::ostream& err, const std::string& reason)
{
    err << "riqgen: " << reason << "\n\n" << riqgenUsage();
    return 2;
}

// The strip options that mean the same as the card's.
void takeCommonOptions(Arguments& a)
{
    // Must run before checkStripOptions and stripHoles, because the sheet otherwise never sees the
    // seed, skew, blur, noise or ring-number setting from the command line.
    StripSheetOptions& s = a.sheet;
    s.seed = a.options.seed;
    s.tiltDegrees = a.options.skewDegrees;
    s.blurSigmaPx = a.options.blurSigmaPx;
    s.noiseSigma = a.options.noiseSigma;
    s.strokeNumbers = a.options.strokeNumbers;
}

int writeStrip(Arguments& a, const std::filesystem::path& picturePath, std::ostream& out, std::ostream& err)
{
    takeCommonOptions(a);
    const TargetFace& face = airRifleFace();
    // For strips --schuss counts holes per card, and the default is 1.
    const int shots = a.shots.value_or(1);
    const int cards = a.sheet.strips * a.sheet.cardsPerStrip;
    // One empty hole list per card, built only so that the sheet options can be checked before any
    // random holes are drawn.
    auto holes = std::vector<std::vector<HolePosition>>(std::size_t(cards));
    if (const std::string reason = checkStripOptions(face, holes, a.sheet); !reason.empty())
        return usageError(err, reason);
    try {
        // Replaces the placeholder lists with random holes for every card, drawn from the sheet
        // seed.
        holes = stripHoles(face, cards, shots, a.sheet.seed);
        GeneratedStrip sheet = generateStrip(face, holes, a.sheet);
        // The truth stores only the file name, without its directory.
        sheet.truth.picture = picturePath.filename().string();
        std::filesystem::path truthPath = picturePath;
        // "out/a.jpg" becomes "out/a.json".
        truthPath.replace_extension(".json");
        // When --jpeg is absent (0), quality 95 is passed to savePicture.
        const int quality = a.options.jpegQuality > 0 ? a.options.jpegQuality : 95;
        if (const SaveResult saved = savePicture(sheet.picture, picturePath, {}, quality); !saved.ok()) {
            err << "riqgen: " << saved.error << "\n";
            return 1;
        }
        if (const SaveResult saved = writeStripTruthFile(sheet.truth, truthPath); !saved.ok()) {
            err << "riqgen: " << saved.error << "\n";
            return 1;
        }
        out << picturePath.string() << ": " << sheet.truth.cards.size() << " Scheiben mit je " << shots
            << " Löchern, Wahrheit in " << truthPath.string() << "\n";
        return 0;
    } catch (const std::invalid_argument& e) {
        return usageError(err, e.what());
    } catch (const std::exception& e) {
        err << "riqgen: " << e.what() << "\n";
        return 1;
    }
}

} // namespace

std::string_view riqgenUsage()
{
    return "Aufruf: riqgen [--typ LP] [--seed N] [--schuss N] [--ueberlappung] [--rauschen SIGMA]\n"
           "              [--unschaerfe R] [--jpeg QUALITAET] [--verschiebung MM|X_MM,Y_MM] [--schraeg GRAD]\n"
           "              [--drehung 0..3] [--loch X_MM,Y_MM]... [--groesse BREITExHOEHE] [--ohne-ringzahlen]\n"
           "              --ausgabe DATEI.bmp|.jpg|.ppm\n"
           "       riqgen --typ LG [--streifen 1..4] [--seed N] [--schuss N] [--schraeg GRAD] [--kopfueber]\n"
           "              [--fehlend I]... [--rauschen SIGMA] [--unschaerfe R] [--jpeg QUALITAET]\n"
           "              [--ohne-ringzahlen] --ausgabe DATEI.bmp|.jpg|.ppm\n"
           "Erzeugt eine gescannte Luftpistolenscheibe oder einen Bogen Luftgewehr-Streifen (300 dpi)\n"
           "mit bekannten Löchern und schreibt die wahren Positionen als DATEI.json daneben.\n"
           "  --typ LP|LG          Luftpistolenscheibe (Standard) oder Luftgewehr-Streifen zu je 5 Scheiben\n"
           "  --seed N             Startwert des Zufalls (Standard 1)\n"
           "  --schuss N           Anzahl zufälliger Löcher (Standard 5, mit --loch 0; LG: je Scheibe,\n"
           "                       Standard 1)\n"
           "  --ueberlappung       zwei der zufälligen Löcher überlappen sich (2 bis 4 mm Abstand)\n"
           "  --rauschen SIGMA     Bildrauschen in Graustufen (Standard 0)\n"
           "  --unschaerfe R       Gaußsche Unschärfe, Sigma in Pixel (Standard 0)\n"
           "  --jpeg QUALITAET     JPEG-Kompression mit Qualität 1 bis 100\n"
           "  --verschiebung MM    Verschiebung der Karte in mm nach rechts und unten (oder X,Y)\n"
           "  --schraeg GRAD       Schräglage der Karte (LG: des Bogens, bis ±20) in Grad, positiv im\n"
           "                       Uhrzeigersinn\n"
           "  --drehung Q          Vierteldrehungen des ganzen Bildes im Uhrzeigersinn, 0 bis 3\n"
           "  --loch X,Y           ein Loch in mm vom Zentrum (x rechts, y unten), wiederholbar\n"
           "  --groesse BxH        Bildgröße in Pixel (Standard 2008x2008)\n"
           "  --ohne-ringzahlen    außer den Ziffern \"2\" keine Ringzahlen drucken\n"
           "  --streifen N         LG: Streifen nebeneinander, 1 bis 4 (5, 10, 15, 20 Scheiben)\n"
           "  --kopfueber          LG: der Bogen liegt verkehrt herum im Scanner\n"
           "  --fehlend I          LG: Scheibe I (Lesereihenfolge ab 0) ist abgerissen, wiederholbar\n"
           "Zahlen mit Dezimalpunkt.\n";
}

int runRiqgen(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    // Asking for help is no mistake: the usage alone, on standard output, and success.
    for (const std::string_view arg : args)
        if (arg == "--help" || arg == "-h" || arg == "hilfe") {
            // Help is searched in every position before parsing, so even "--ausgabe -h" prints the
            // usage and succeeds.
            out << riqgenUsage();
            return 0;
        }
    Arguments a;
    if (const std::string reason = parse(args, a); !reason.empty())
        return usageError(err, reason);
    const std::filesystem::path picturePath(a.output);
    // Lower-cased so that ".JPG" is accepted; ".jpeg" is accepted as well.
    std::string ext = picturePath.extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".bmp" && ext != ".jpg" && ext != ".jpeg" && ext != ".ppm")
        return usageError(err, "--ausgabe braucht die Endung .bmp, .jpg oder .ppm: " + a.output);
    if (a.strip)
        return writeStrip(a, picturePath, out, err);
    const TargetFace& face = airPistolFace();
    // An explicit --schuss always wins; otherwise the default is 5 random holes, or 0 when --loch
    // holes were given.
    const int shots = a.shots.value_or(a.holes.empty() ? DefaultShots : 0);
    // An overlapping pair needs at least two random holes.
    if (a.overlap && shots < 2)
        return usageError(err, "--ueberlappung braucht --schuss 2 oder mehr");
    // Checked here so that bad values end with the reason and exit code 2 before any rendering;
    // generateTarget runs the same check again.
    if (const std::string reason = checkOptions(face, a.holes, a.options); !reason.empty())
        return usageError(err, reason);

    try {
        // The explicit holes come first and are handed to the random placement, and the random
        // holes are then appended after them.
        std::vector<HolePosition> holes = a.holes;
        const std::vector<HolePosition> random = a.overlap
            ? holesWithOverlappingPair(face, shots, a.options.seed, holes)
            : separateHoles(face, shots, a.options.seed, holes);
        holes.insert(holes.end(), random.begin(), random.end());
        GeneratedTarget target = generateTarget(face, holes, a.options);
        target.truth.picture = picturePath.filename().string();
        std::filesystem::path truthPath = picturePath;
        truthPath.replace_extension(".json");
        if (const SaveResult saved = savePicture(target.picture, picturePath, target.jpegBytes); !saved.ok()) {
            err << "riqgen: " << saved.error << "\n";
            return 1;
        }
        if (const SaveResult saved = writeGroundTruthFile(target.truth, truthPath); !saved.ok()) {
            err << "riqgen: " << saved.error << "\n";
            return 1;
        }
        // The count covers both the --loch holes and the random ones.
        out << picturePath.string() << ": " << holes.size() << " Löcher, Wahrheit in " << truthPath.string() << "\n";
        return 0;
    } catch (const std::invalid_argument& e) {
        return usageError(err, e.what());
    } catch (const std::exception& e) {
        err << "riqgen: " << e.what() << "\n";
        return 1;
    }
}

} // namespace riq::testgen
