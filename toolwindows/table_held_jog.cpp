#include "table_held_jog.h"

#include "session.h"
#include "xytable_config.h"

#include "qx820.h"

#include <QTimer>

#include <array>

namespace kelmor {

namespace {
// A jog that waits for the table to stand looks at the card this often.
constexpr int kStandWatchMs = 10;
} // namespace

TableHeldJog::TableHeldJog(Session& session, QObject* parent)
    : QObject(parent), session_(session), standWatch_(new QTimer(this)) {
    standWatch_->setInterval(kStandWatchMs);
    connect(standWatch_, &QTimer::timeout, this, &TableHeldJog::startWaitingLine);
}

bool TableHeldJog::press(TableDirection direction, JogSource source, double speed) {
    if (!session_.TableActivity.beginJog(source, session_.LimitFlags)) {
        return false;
    }
    dropWaitingLine();
    if (tableStands()) {
        sendLine(direction, speed);
    } else {
        waiting_ = WaitingLine{direction, speed};
        standWatch_->start();
    }
    return true;
}

bool TableHeldJog::release() {
    dropWaitingLine();
    TableActivityState& table = session_.TableActivity;
    if (!table.TableJogActive()) {
        return false;
    }
    // A jog that was held is always stopped, whether its line started or not.
    StopTableMotion(table);
    table.finish();
    return true;
}

bool TableHeldJog::tableStands() {
    std::uint16_t status = 0;
    // A status the card did not give counts as moving: the jog waits, and its release ends it.
    return QX_GetCrdSts(&status) == crOk && (status & CrdAllDone) != 0;
}

void TableHeldJog::startWaitingLine() {
    TableActivityState& table = session_.TableActivity;
    if (!waiting_ || !table.TableJogActive()) {
        dropWaitingLine();
        return;
    }
    if (!tableStands()) {
        return;
    }
    const WaitingLine line = *waiting_;
    dropWaitingLine();
    // The jog moves away from the switches set now, as one pressed at this moment would.
    table.jogStartsMoving(session_.LimitFlags);
    sendLine(line.direction, line.speed);
}

void TableHeldJog::dropWaitingLine() {
    waiting_.reset();
    standWatch_->stop();
}

void TableHeldJog::sendLine(TableDirection direction, double speed) {
    const TableMovePlan plan = planTableMove(direction, session_.LimitFlags, false);
    if (!plan.allowed) {
        return;
    }
    if (plan.autoStopOn) {
        QX_CrdAuStpOn();
    } else {
        QX_CrdAuStpOff();
    }
    std::array<double, 4> point{};
    if (QX_GetPrfPnt(point.data()) != crOk) {
        return;
    }
    if (QX_SetSynVel(pathVelocity(speed, session_.XYTableConfig.ServoCycle)) != crOk) {
        return;
    }
    QX_SetSynAcc(kManualPathAcceleration);
    const std::array<double, 3> target = lineTarget(point, direction, kJogTravel);
    QX_LnXYZ(target[0], target[1], target[2]);
}

} // namespace kelmor
