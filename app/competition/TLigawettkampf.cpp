#include "TLigawettkampf.h"
