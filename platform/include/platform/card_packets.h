/* The packets of the card driver's requests, laid out as the driver reads them (little-endian,
 * packed). The card library hands them to its hosts in qx820.h and the simulated driver reads
 * them, both from here; plain C, as the card library's public header is. */
#ifndef QX_PLATFORM_CARD_PACKETS_H
#define QX_PLATFORM_CARD_PACKETS_H

#include <stdint.h>

#pragma pack(push, 1)
/* The request and reply of a command: one buffer, in and out. */
typedef struct TCardCommandPacket {
    uint16_t code;       /* command code */
    uint16_t replyWords; /* 16-bit reply words asked for: 0, 1 or 2 */
    uint16_t argWords;   /* 16-bit argument words carried: 0, 1 or 2 */
    uint16_t reserved;
    int32_t reply; /* the card's answer */
    int32_t argument;
} TCardCommandPacket;

/* The request and reply of a card register access. */
typedef struct TCardRegisterPacket {
    uint16_t registerNumber;
    uint16_t direction; /* 0 read, 1 write */
    uint16_t count;     /* always 1 */
    uint16_t reserved1;
    uint16_t data; /* the word written, or read back */
    uint16_t reserved2;
} TCardRegisterPacket;

/* A background command set: this header, then groupCount groups one after the other, each
 * a TBgCommandGroup header followed by entryCount 16-byte command packets. */
typedef struct TBgCommandSet {
    uint16_t groupCount;
    uint16_t reserved;
} TBgCommandSet;

typedef struct TBgCommandGroup {
    uint16_t reserved;
    uint16_t entryCount;
} TBgCommandGroup;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TCardCommandPacket) == 16, "a command packet is 16 bytes");
static_assert(sizeof(TCardRegisterPacket) == 12, "a register packet is 12 bytes");
static_assert(sizeof(TBgCommandSet) == 4 && sizeof(TBgCommandGroup) == 4,
              "the headers of a background set are 4 bytes each");
#endif

#endif /* QX_PLATFORM_CARD_PACKETS_H */
