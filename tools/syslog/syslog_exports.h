/* The two entry points of syslog.so, the optional library beside the program through which
 * the structured log reaches the system log. Looked up by name with dlsym; plain C. */
#ifndef RIQ_SYSLOG_EXPORTS_H
#define RIQ_SYSLOG_EXPORTS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sends the zero-terminated text with facility "user", severity "info". */
__attribute__((visibility("default"))) void SendSysLogTxt(const char* text);

/* Sends the zero-terminated text with priority (facility << 3) | severity. A facility outside
 * 0..23 is sent as "user", a severity above 7 as 7. A null text is ignored. */
__attribute__((visibility("default"))) void SendSyslogMsg(int facility, uint8_t severity, const char* text);

typedef void (*TSendSysLogTxt)(const char* text);
typedef void (*TSendSyslogMsg)(int facility, uint8_t severity, const char* text);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif
