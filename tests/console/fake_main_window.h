// Stands in for the main window's services: records what the routines show in the status bar,
// the gauge and the enabled state, and keeps the active document as a list of lines.
#pragma once

#include "main_window_services.h"

#include <QStringList>

#include <vector>

namespace kelmor::test {

class FakeMainWindow final : public MainWindowServices {
public:
    FakeMainWindow() { setMainWindowServices(this); }
    ~FakeMainWindow() override { setMainWindowServices(nullptr); }
    FakeMainWindow(const FakeMainWindow&) = delete;
    FakeMainWindow& operator=(const FakeMainWindow&) = delete;

    void setStatusPanelText(int panel, const QString& text) override {
        if (panel == 1) {
            panelTexts << text;
        } else {
            otherPanelTexts << text;
        }
    }
    void setProgress(int percent) override { gauge.push_back(percent); }
    bool hasActiveDocument() const override { return documentOpen; }
    void appendToActiveDocument(const QString& line) override {
        if (documentOpen) {
            document << line;
        }
    }
    void setMainWindowEnabled(bool enabled) override { enabledStates.push_back(enabled); }

    QString lastPanelText() const { return panelTexts.isEmpty() ? QString() : panelTexts.last(); }

    bool documentOpen = true;
    QStringList document;
    QStringList panelTexts; // panel 1, in order
    QStringList otherPanelTexts;
    std::vector<int> gauge;
    std::vector<bool> enabledStates;
};

} // namespace kelmor::test
