// A main window that a tool window can be built on in a test of its own: it shows nothing,
// hands out the input dialog when a test puts one in, and notes the closings it is told of.
#pragma once

#include "tool_window.h"

#include <vector>

namespace kelmor::test {

class ToolWindowHostStub final : public ToolWindowHost {
public:
    QWidget* toolWindow(ToolWindow which) const override {
        return which == ToolWindow::InputDlg ? inputDialog : nullptr;
    }
    void showToolWindow(ToolWindow) override {}
    void closeToolWindow(ToolWindow) override {}
    void toolWindowClosed(ToolWindow which) override { closed.push_back(which); }
    void applyCardTypeLayout(std::uint8_t) override {}
    void destroyToolWindow(ToolWindow) override {}
    void createToolWindow(ToolWindow) override {}
    TStatusFrm* statusFrame() const override { return nullptr; }
    TMDIChild* activeDocument() const override { return nullptr; }
    void runFirstShowAgain() override {}
    void openDocumentLater() override {}
    void closeProgramLater() override {}

    QWidget* inputDialog = nullptr;
    std::vector<ToolWindow> closed;
};

} // namespace kelmor::test
