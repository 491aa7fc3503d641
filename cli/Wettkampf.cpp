// riqcli wettkampf: see Wettkampf.h.
