#include "held_jog_key.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

#include <utility>

namespace kelmor {

namespace {

// The X server's keyboard state (QueryKeymap): one bit per key code, the key down when set.
std::optional<bool> x11KeyDown(const QKeyEvent& key) {
#if QT_CONFIG(xcb)
    constexpr quint32 kLargestKeyCode = 255;
    constexpr quint32 kBitsPerByte = 8;
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    // On X the native scan code is the server's key code; an event made inside the program has
    // none.
    const quint32 code = key.nativeScanCode();
    if (x11 == nullptr || x11->connection() == nullptr || code == 0 || code > kLargestKeyCode) {
        return std::nullopt;
    }
    xcb_connection_t* connection = x11->connection();
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (keymap == nullptr) {
        return std::nullopt;
    }
    return (keymap->keys[code / kBitsPerByte] & (1u << (code % kBitsPerByte))) != 0;
#else
    static_cast<void>(key);
    return std::nullopt;
#endif
}

KeyDownQuery& installedQuery() {
    static KeyDownQuery query;
    return query;
}

} // namespace

void installKeyDownQuery(KeyDownQuery query) {
    installedQuery() = std::move(query);
}

std::optional<bool> keyHeldDown(const QKeyEvent& key) {
    const KeyDownQuery& query = installedQuery();
    return query ? query(key) : x11KeyDown(key);
}

bool takesArrowKeys(const QWidget* focus) {
    return qobject_cast<const QLineEdit*>(focus) != nullptr ||
           qobject_cast<const QComboBox*>(focus) != nullptr;
}

HeldJogKey::Step HeldJogKey::step(const QKeyEvent& event, bool keysActive) {
    const int key = event.key();
    if (event.type() == QEvent::KeyPress) {
        if (key == key_) {
            return Step::Take; // the key's auto-repeat
        }
        if (!keysActive) {
            return Step::PassOn;
        }
        // One key jogs at a time, and a key held down before the window took the keys starts
        // nothing with its repeat.
        if (key_ != 0 || event.isAutoRepeat()) {
            return Step::Take;
        }
        key_ = key;
        return Step::StartJog;
    }
    if (key != key_) {
        return keysActive ? Step::Take : Step::PassOn;
    }
    // Half of the auto-repeat: its press follows.
    if (event.isAutoRepeat() || keyHeldDown(event).value_or(false)) {
        return Step::Take;
    }
    key_ = 0;
    return Step::EndJog;
}

} // namespace kelmor
