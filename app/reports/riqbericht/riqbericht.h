#pragma once

// riqbericht.so: the reports for riqcli. riqcli never links Qt; it loads this module from its
// own folder for the command "bericht" alone. Plain C at the boundary: nothing but the
// request record and a message buffer crosses it, and no exception.

#ifdef __cplusplus
extern "C" {
#endif

// What to print. Either the card report (scheiben set) or the league match sheet (wettkampf
// set); the other stays null.
typedef struct RiqBerichtAuftrag {
    const char* pdf; // the PDF file to write
    const char* scheiben; // the archive table "Scheiben.dbf"
    const int* oids; // the cards' keys in printing order
    int oidAnzahl;
    int liste; // list layout also for a single key
    const char* schuetzen; // the register "Schuetze.dbf", or null
    const char* wettkampf; // a competition file ".lwk"
} RiqBerichtAuftrag;

// Writes the report as PDF. Returns the number of pages written (at least 1), or 0 with a
// German message in meldung (cut to groesse, always terminated) when a file is missing,
// damaged or locked, a key is not in the archive, or the PDF cannot be written; the PDF file
// is then left as it was. Creates its own QGuiApplication on the offscreen platform when the
// process has none.
typedef int (*RiqBerichtPdfFunktion)(const RiqBerichtAuftrag* auftrag, char* meldung, int groesse);

#ifdef __cplusplus
}
#endif

// The name of the export.
#define RIQ_BERICHT_PDF "RiqBerichtPdf"
