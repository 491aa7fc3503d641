// The remote-control command record and its receiver; see TFernbefehl.h.
