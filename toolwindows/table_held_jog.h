// The XY table's continuous jog as the card sees it, apart from the buttons and keys that hold it:
// a jog is held from the press of its jog button or arrow key to the release, and runs as one long
// line that the release stops.
//
// The card refuses a line while the path still moves, so a jog pressed while the previous jog's
// stop still runs waits: a watch looks at the coordinated status every few milliseconds, and the
// line starts once the table stands, if the jog is still held then. A release before that starts
// nothing. Nothing waits on the GUI thread meanwhile.
#pragma once

#include "table_moves.h"

#include <QObject>

#include <optional>

class QTimer;

namespace kelmor {

class Session;

class TableHeldJog final : public QObject {
    Q_OBJECT
public:
    TableHeldJog(Session& session, QObject* parent);

    // A jog button or arrow key went down, with the speed in mm/s: the jog is held from now until
    // its release (also when the switches refuse its motion), and its line starts at once when the
    // table stands, else once it stands. False when the table is not idle: nothing is held.
    bool press(TableDirection direction, JogSource source, double speed);
    // The release: a line that still waits is given up, and a held jog's path is stopped (whether
    // it started or not). False when no jog was held.
    bool release();

private:
    // The jog's line: the switches checked, the commanded point read, the long line sent.
    void sendLine(TableDirection direction, double speed);
    // The watch's tick: the held jog that waits starts once the table stands.
    void startWaitingLine();
    void dropWaitingLine();
    // The coordinated status reads all motion done.
    static bool tableStands();

    Session& session_;
    // A held jog whose line waits for the table to stand, and the watch that looks for that.
    struct WaitingLine {
        TableDirection direction;
        double speed; // mm/s, read at the press
    };
    std::optional<WaitingLine> waiting_;
    QTimer* standWatch_;
};

} // namespace kelmor
