// riqcli fernbefehl: see Fernbefehl.h.
