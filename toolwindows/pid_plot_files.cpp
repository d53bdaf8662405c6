// The PID assistant's files: the dump of the sample store into "DumpData.txt", and the recorder,
// which samples two value series during an arc of axes 1 and 2 and writes them into "value1.txt"
// and "value2.txt".
#include "dma_sampling.h"
#include "operator_dialogs.h"
#include "pid_plot.h"
#include "qx820.h"
#include "session.h"
#include "text_set.h"

#include <QDir>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace kelmor {
namespace {

constexpr std::int32_t kRecorderBase = 0x20BF;
constexpr std::uint16_t kRecorderMask = 0x35;
constexpr int kRecordWords = 6;
constexpr double kRecorderVelocity = 25.37;
constexpr double kRecorderArc = 7654321.0;

} // namespace

// ---- dump ----

void PidPlot::FlatButton1Click() {
    if (!Store.holdsBlock()) {
        return;
    }
    const QByteArray text = Store.dumpText(tickedSignals());
    QSaveFile file(QDir::current().filePath("DumpData.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        // The samples stay in the store for another dump.
        showErrorMessage(T("Not all DMA buffer are saved to file") + "\n" + file.errorString());
        return;
    }
    Store.releaseAfterDump(DrawingTimer->isActive());
    showPidWarning("All DMA buffer are saved to file");
}

// ---- recorder ----

void PidPlot::Button1Click() {
    DrawingTimer->stop();
    owner().stopTestTimers();
    DmaSetup(kRecorderBase, kRecorderMask);
    owner().resetCard();
    for (std::uint16_t axis : {1, 2}) {
        QX_Axis(axis);
        QX_StepDir();
        QX_AxisOn();
        QX_ClrSts();
    }
    double mapX[5] = {1.0, 0.0, 0.0, 0.0, 0.0};
    double mapY[5] = {0.0, 1.0, 0.0, 0.0, 0.0};
    QX_MapAxis(1, mapX);
    QX_MapAxis(2, mapY);
    QX_SetSynVel(kRecorderVelocity);
    QX_SetSynAcc(kRecorderVelocity);
    // The arc from the origin to (r, r) with radius r reaches 2r from its start on either
    // axis; it runs only when that stays inside the travel limits of axes 1 and 2 (the map
    // takes one pulse per unit).
    const TMachineParams& machine = session().MachineParams;
    const double reach =
        std::min(machine.TravelLimit1 * machine.K1, machine.TravelLimit2 * machine.K2);
    if (2.0 * kRecorderArc <= reach) {
        QX_ArcXYP(kRecorderArc, kRecorderArc, kRecorderArc, 1);
    } else {
        showPidWarning(kPidTravelMessage);
    }
    DmaStart(1);
    RecordCount = 0;
    RecordSeries1.clear();
    RecordSeries2.clear();
    Timer1->start();
}

void PidPlot::Timer1Timer() {
    std::vector<std::uint16_t> buffer(kRecordBufferWords);
    const int records = DmaRead(buffer.data(), buffer.size()) / kRecordWords;
    for (int i = 0; i < records; ++i) {
        if (RecordSeries1.size() >= kRecordSeriesLength) {
            break;
        }
        const auto w = [&buffer, i](int k) {
            return static_cast<double>(
                static_cast<std::int16_t>(buffer[static_cast<std::size_t>(i * kRecordWords + k)]));
        };
        RecordSeries1.push_back(w(2) * w(2) * (w(1) * 65536.0 + w(0)));
        RecordSeries2.push_back(w(5) * w(5) * (w(4) * 65536.0 + w(3)));
    }
    RecordCount = static_cast<std::int64_t>(RecordSeries1.size());
    Button1->setText(QString::number(records));
}

void PidPlot::Button2Click() {
    Timer1->stop();
    if (RecordCount == 0) {
        showPlainMessage(T("no data catched, no data saved"));
        return;
    }
    for (const auto& [name, series] :
         {std::pair{"value1.txt", &RecordSeries1}, std::pair{"value2.txt", &RecordSeries2}}) {
        QByteArray text;
        char number[64];
        for (double value : *series) {
            std::snprintf(number, sizeof number, "%.15g\r\n", value);
            text += number;
        }
        QSaveFile file(QDir::current().filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            showErrorMessage(file.errorString());
            return;
        }
    }
    showPlainMessage(T("data dumped to file and saved"));
}

} // namespace kelmor
