// A main window that a tool window can be built on in a test of its own: it shows nothing
// and only counts what the window tells it.
#pragma once

#include "tool_window.h"

namespace kelmor::test {

class ToolWindowHostStub final : public ToolWindowHost {
public:
    QWidget* toolWindow(ToolWindow) const override { return nullptr; }
    void showToolWindow(ToolWindow) override {}
    void toolWindowClosed(ToolWindow) override { ++closed; }
    void applyCardTypeLayout(std::uint8_t) override {}
    void destroyToolWindow(ToolWindow) override {}
    void createToolWindow(ToolWindow) override {}
    TStatusFrm* statusFrame() const override { return nullptr; }
    TMDIChild* activeDocument() const override { return nullptr; }
    void runFirstShowAgain() override {}
    void openDocumentLater() override {}
    void closeProgramLater() override {}

    int closed = 0;
};

} // namespace kelmor::test
