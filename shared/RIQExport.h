#pragma once

// The contract between the main program and its export plug-ins ("RIQEx*.so" in the program
// folder). Host and plug-ins are built together but meet only through this header: plain C,
// the platform's C calling convention, two packed little-endian records, and no exception ever
// crossing. Text fields are one length byte and 80 bytes of Windows-1252.

#include "AuswertungsDaten.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

// A length byte and 80 characters.
typedef struct TRIQExText {
    uint8_t Laenge;
    char Zeichen[80];
} TRIQExText;

// One target card as a plug-in sees it (909 bytes).
typedef struct TRIQExScheibe {
    // The ring value of each shot in shot order; entries beyond Schussanzahl are 0.
    double Ringe[101];
    int32_t Schussanzahl;
    TRIQExText Bemerkung;
    // The card's position in the pass + 1, 0 outside a pass, -1 when unknown.
    int32_t Serie;
    // The evaluation settings of the card list, with the card's own target type in Typ.
    tAuswertungsDaten Einstellungen;
    int32_t OID;
} TRIQExScheibe;

// One shooter as a plug-in sees him (409 bytes).
typedef struct TRIQExSchuetze {
    int32_t OID;
    TRIQExText Bem1;
    TRIQExText Bem2;
    TRIQExText Name;
    TRIQExText Vorname;
    TRIQExText Verein;
} TRIQExSchuetze;

#pragma pack(pop)

// The host's callbacks: OID -1 asks for the current card or shooter, any other OID loads it
// from the archive or the register. The result is not used.
typedef uint8_t (*TRIQExGetScheibe)(int32_t oid, TRIQExScheibe* scheibe);
typedef uint8_t (*TRIQExGetSchuetze)(int32_t oid, TRIQExSchuetze* schuetze);

// The plug-in's exports, bound by name.
typedef const char* (*TRIQExExportFctsName)(void);
// The captions of the plug-in's functions, comma-separated (items may be double-quoted); the
// position in the list is the function index, "-" a separator that still takes its index.
typedef const char* (*TRIQExGetSubItems)(void);
typedef void (*TRIQExSetCallBackFcts)(TRIQExGetScheibe scheibe, TRIQExGetSchuetze schuetze);
// Function index (-1 automatic after an evaluation, 0 setup, 2 one card, any menu index), the
// card's and the shooter's OID, and the records when the host has them (else null: the plug-in
// fetches them through the callbacks).
typedef int32_t (*TRIQExCallExportFct)(
    int32_t index, int32_t scheibenOID, int32_t schuetzenOID, TRIQExScheibe* scheibe, TRIQExSchuetze* schuetze);

#ifdef __cplusplus
} // extern "C"

static_assert(sizeof(TRIQExText) == 81);
static_assert(sizeof(TRIQExScheibe) == 909);
static_assert(offsetof(TRIQExScheibe, Ringe) == 0);
static_assert(offsetof(TRIQExScheibe, Schussanzahl) == 808);
static_assert(offsetof(TRIQExScheibe, Bemerkung) == 812);
static_assert(offsetof(TRIQExScheibe, Serie) == 893);
static_assert(offsetof(TRIQExScheibe, Einstellungen) == 897);
static_assert(offsetof(TRIQExScheibe, OID) == 905);
static_assert(sizeof(TRIQExSchuetze) == 409);
static_assert(offsetof(TRIQExSchuetze, OID) == 0);
static_assert(offsetof(TRIQExSchuetze, Bem1) == 4);
static_assert(offsetof(TRIQExSchuetze, Bem2) == 85);
static_assert(offsetof(TRIQExSchuetze, Name) == 166);
static_assert(offsetof(TRIQExSchuetze, Vorname) == 247);
static_assert(offsetof(TRIQExSchuetze, Verein) == 328);
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the records are little-endian");
#endif
