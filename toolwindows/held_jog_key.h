// The arrow keys that hold a jog in the XY-table and the PID windows: which key the window took
// from its press to its release, and whether a release is the key's own or half of the key's
// auto-repeat.
//
// An X server repeats a held key as a release and a press with one server time. Qt marks the pair
// only when the press has already reached its queue as the release is read, which a busy machine
// does not promise. A release that Qt has not marked is therefore checked against the server's
// own keyboard state: the server makes the repeat's release and press in one step, before it reads
// the question, so while it still holds the key down the release was the repeat's, however late
// the press is delivered.
#pragma once

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace kelmor {

// Whether the window system holds the key of a key event down now: the X server's answer, or
// nothing where the window system cannot tell (then a release is taken as it comes).
using KeyDownQuery = std::function<std::optional<bool>(const QKeyEvent& key)>;
// Installs the query (tests answer for a window system); an empty function restores the window
// system's own.
void installKeyDownQuery(KeyDownQuery query);
std::optional<bool> keyHeldDown(const QKeyEvent& key);

// A control that takes the arrow keys for itself: a field that takes typing (its cursor) or a
// list (its choice). While one has the focus the arrow keys are its own and jog nothing.
bool takesArrowKeys(const QWidget* focus);

// The key a window has taken for a jog, from its press to its real release. The window takes the
// press, every repeat and the release of that key, so that none of them also acts on the focused
// control; one key at a time.
class HeldJogKey {
public:
    enum class Step {
        PassOn,   // not the window's key: the focused control gets it
        Take,     // the window takes the key event and does nothing more with it
        StartJog, // the key went down: the window takes it and starts the key's jog
        EndJog,   // the key came up: the window takes it and ends the key's jog
    };

    // A press or release of one of the window's jog keys. keysActive: the window's arrow keys act
    // now and no control that takes them has the focus.
    Step step(const QKeyEvent& event, bool keysActive);
    // The key taken (Qt::Key), 0 for none.
    int key() const { return key_; }
    // The window lost the keyboard: the key's release goes elsewhere, and the window has ended
    // the jog itself.
    void forget() { key_ = 0; }

private:
    int key_ = 0;
};

} // namespace kelmor
