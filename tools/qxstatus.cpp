// Opens a card (card 0 unless a number is given), runs the reset handshake and prints
// whether the card answered.
#include "qx820.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int cardNumber = argc > 1 ? std::atoi(argv[1]) : 0;
    if (QX_SwitchtoCardNo(static_cast<int16_t>(cardNumber)) != crOk) {
        std::fprintf(stderr, "Card number %d is not 0 to 15\n", cardNumber);
        return 2;
    }
    const TCardResult opened = QX_Open();
    if (opened != crOk) {
        std::printf("Card %d: QX Device open failed(PCI) (status %d)\n", cardNumber, opened);
        return 1;
    }
    std::printf("Card %d: open, reset handshake passed\n", cardNumber);
    QX_Close();
    return 0;
}
