#ifndef KE_LOG_H
#define KE_LOG_H

// printf-style line to standard output, only while the settings' logOutput is 1.
// Adds no line end. Output longer than the log's buffer is cut, never overrun.
void KELog(const char *format, ...) __attribute__((format(printf, 1, 2)));

// printf-style formatting into one shared 256-byte buffer, returned; the next
// call overwrites it, so callers copy the text at once. Longer text is cut.
const char *KEFormat(const char *format, ...) __attribute__((format(printf, 1, 2)));

#endif
