// Marks what libqxplatform exports: the platform layer's API and the simulated card's test and
// configuration interface. The library is built with hidden visibility, so everything else in
// it (the simulated card's firmware, axes and driver internals) stays inside it.
#pragma once

#define QXPLATFORM_API __attribute__((visibility("default")))
