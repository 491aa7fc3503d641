#pragma once

// The contract between the main program and its evaluation modules. Everything here crosses a
// shared-object boundary, so it is plain C: fixed-layout records, C function pointers, and no
// exceptions. A module catches everything at its export and answers with an "Error:" text.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <type_traits>
#endif

#define RIQ_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// Target types of a sheet; the main program produces only stLP, stLG and stKK.
typedef uint8_t TScheibentyp;
enum { stNone = 0, stLP = 1, stLG = 2, stZS = 3, stLS = 4, stKK = 5, stGK = 6, stSCHFE = 7 };

// How the main program reports ring values.
typedef uint8_t TRingAuswertung;
enum { raZentelRinge = 0, raGanzeRinge = 1, raNone = 2 };

typedef uint8_t TKaliber;
enum { ka22 = 0, ka32 = 1, ka33 = 2, ka9MM = 3, ka357 = 4, ka36 = 5, ka38 = 6, ka44 = 7, ka45 = 8, ka58 = 9 };

// Whether a ring counts when the hole touches it or only by the hole centre.
typedef uint8_t TRingBerechnung;
enum { rbBeruehrung = 0, rbMittelpunkt = 1 };

// The evaluation settings of a sheet, copied byte for byte between deliverables.
typedef struct tAuswertungsDaten {
    TScheibentyp Typ;
    TRingAuswertung RingAuswertung;
    TKaliber Kaliber;
    TRingBerechnung RingBerechnung;
    int32_t SchussProScheibe;
} tAuswertungsDaten;
typedef tAuswertungsDaten* pAuswertungsDaten;

// The caller's picture of one scan. The caller owns it; a module only asks it to write itself
// as BMP file bytes (to read the picture) or to load itself from BMP file bytes (to hand a
// picture back, the scanner's job). Both return nonzero on success.
typedef int (*RiqBmpSink)(void* sinkContext, const void* data, size_t size);
typedef struct RiqImage {
    void* handle;
    // Writes the picture as a BMP file, file header included, through one or more sink calls.
    int (*saveToBmp)(void* handle, RiqBmpSink sink, void* sinkContext);
    // Replaces the picture with the BMP file in data; leaves it untouched on failure.
    int (*loadFromBmp)(void* handle, const void* data, size_t size);
} RiqImage;

// Exported procedure types, all bound by name with dlsym.
typedef bool (*TDllAuswertung)(RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings);
typedef bool (*TDllSetup)(tAuswertungsDaten* settings);
typedef bool (*TDllSetDebug)(int32_t mode);
typedef bool (*TDllGotImageCallBack)(void* data, int32_t size);
typedef bool (*TDllSetCallBackFct)(TDllGotImageCallBack callback);
// Per-card report of the strip module: the card's picture and its zero-terminated result text.
typedef int32_t (*TDllScheibenCallBack)(RiqImage* cardImage, const char* cardResult);
typedef bool (*TDllAuswertfctMitCB)(
    RiqImage* image, char* text, int32_t length, pAuswertungsDaten settings, TDllScheibenCallBack callback);

// What a running evaluation tells the host for its progress window. The modules have no window
// of their own, so this is how the operator learns what they do.
enum {
    // A step of the run: text is the step ("Zentrumssuche läuft", "bearbeite Scheibe 3"),
    // position of anzahl places the progress bar (elapsed seconds of the time limit, or cards
    // begun of cards found); position -1 leaves the bar as it is.
    rsSchritt = 0,
    // Something the operator must read although the run goes on or ends with another error
    // ("Scheibe(n) zu schräg eingelegt !", why the centre search failed). The host shows it
    // once the run is over; position and anzahl are -1.
    rsMeldung = 1
};
// Called synchronously on the evaluating thread while an evaluation export runs; text is
// zero-terminated UTF-8 and only valid during the call. It must not call back into the module.
typedef void (*TDllStatusCallBack)(void* context, int32_t art, const char* text, int32_t position, int32_t anzahl);
// The optional export "setstatuscallback" of an evaluation module: the callback (null: none)
// and its context for every evaluation that follows, until it is set again. A module without
// the export, or a host that sets none, evaluates all the same and tells nothing.
typedef bool (*TDllSetStatusCallBack)(TDllStatusCallBack callback, void* context);

#ifdef __cplusplus
} // extern "C"

static_assert(sizeof(tAuswertungsDaten) == 8);
static_assert(offsetof(tAuswertungsDaten, Typ) == 0);
static_assert(offsetof(tAuswertungsDaten, RingAuswertung) == 1);
static_assert(offsetof(tAuswertungsDaten, Kaliber) == 2);
static_assert(offsetof(tAuswertungsDaten, RingBerechnung) == 3);
static_assert(offsetof(tAuswertungsDaten, SchussProScheibe) == 4);
static_assert(std::is_standard_layout_v<RiqImage>);
#endif
