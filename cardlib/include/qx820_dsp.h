/* QX820 card client library: the DSP's memories, the interrupt-control register and the
 * firmware loader, reached through the card's address and data registers.
 *
 * Program memory holds 24-bit words, data memory 16-bit words; both have 0x4000 words.
 * Program address 0 holds the word the DSP starts from: the functions below that take a
 * program address work on address 1 when given 0, and only download writes address 0.
 * A failed register request is reported as crLinkError. */
#ifndef QX820_DSP_H
#define QX820_DSP_H

#include "qx820.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The most words QX_ReadData delivers in one call: its buffer must hold this many. */
#define QX_DATA_LOG_MAX_WORDS 3400

/* Reads count data-memory words from address on into buffer; 0 or crLinkError. */
QX_API TCardResult QX_ShowData(uint16_t* buffer, uint16_t address, uint16_t count);
/* Reads count 24-bit program-memory words from address on into buffer; 0 or crLinkError. */
QX_API TCardResult QX_ShowProg(uint32_t* buffer, uint16_t address, uint16_t count);
/* Writes value into the upper 16 bits of a program word (its low 8 bits become 0). */
QX_API TCardResult QX_WriteProg(uint16_t address, uint16_t value);
/* Writes one data-memory word. */
QX_API TCardResult QX_WriteData(uint16_t address, uint16_t value);

/* Takes the buffer of the firmware's data log that is ready (or the one being filled when
 * none is) into buffer, which holds QX_DATA_LOG_MAX_WORDS words. Returns the number of
 * words delivered, 0 when there are none, or crLinkError. */
QX_API int16_t QX_ReadData(uint16_t* buffer);

/* Interrupt control: each sets or clears its bit of the control word and writes the whole
 * word to the card. Source: the DSP or the external input. */
QX_API TCardResult QX_DSPINT(void);
QX_API TCardResult QX_EXTINT(void);
/* Interrupts off and on. */
QX_API TCardResult QX_INTOff(void);
QX_API TCardResult QX_INTOn(void);
/* Interrupt on the rising or the trailing edge. */
QX_API TCardResult QX_RiseEdge(void);
QX_API TCardResult QX_TrailEdge(void);

/* Loads the firmware image in the text file at path into both memories and restarts the
 * card with it. The whole image is read and checked first: crFileError when the file cannot
 * be opened or is not a valid image, and nothing is sent to the card then. Otherwise the
 * result of QX_Reset after the load, or crLinkError when a register request failed. */
QX_API TCardResult download(const char* path);

#ifdef __cplusplus
}
#endif

#endif /* QX820_DSP_H */
