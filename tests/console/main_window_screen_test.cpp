// The main window as the operator sees it: what is painted while a command file runs, the
// status bar under a hint, and a window that fits an 800 x 600 screen.
#include "main_form_fixture.h"
#include "main_status_bar.h"
#include "mdi_child.h"
#include "paint_watch.h"
#include "welcome_menu.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kelmor::test {
namespace {

class MainWindowScreenTest : public MainFormTest {
protected:
    MainWindowScreenTest() { start(); }
    // The observer set by a test refers to that test's local variables, which are gone by now. It
    // is removed before the base destructor closes the form, so that no later card call can reach
    // it.
    ~MainWindowScreenTest() override { log().setObserver({}); }

    // An action's button belongs to the toolbar that holds it. widgetForAction() gives null for
    // the other toolbars, the cast passes the null on, and the search continues; null is returned
    // when no toolbar has the item.
    QToolButton* toolButton(const char* item) const {
        for (QToolBar* bar : form->findChildren<QToolBar*>()) {
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action(item)))) {
                return button;
            }
        }
        return nullptr;
    }
};

TEST_F(MainWindowScreenTest, TheRunningLineIsOnScreenBeforeItsCallReachesTheCard) {
    constexpr int kLines = 5;
    constexpr int kFirstPosition = 1001;
    action("Tb_New")->trigger();
    QStringList lines;
    for (int line = 1; line <= kLines; ++line) {
        lines << QString("QX_SetPos(%1)").arg(kFirstPosition + line - 1);
    }
    form->activeDocument()->editor()->setPlainText(lines.join('\n'));
    TMainStatusBar* bar = form->statusBar1();
    // The watches keep what was last painted, not what the widgets hold. A text that was set but
    // not yet painted when the call arrives would therefore fail the test.
    PaintWatch text(bar->panel(TMainStatusBar::kReportPanel));
    PaintWatch gauge(bar->panel(TMainStatusBar::kGaugePanel));

    // What the screen shows when the card receives each line's call, by line.
    std::map<int, std::pair<QString, QString>> shown;
    log().setObserver([&](const cardsim::LoggedRequest& request) {
        const int line = request.argument - kFirstPosition + 1;
        // Requests whose argument is outside 1001 to 1005 are not from these lines and are
        // skipped. Only the first request of a line is kept, since a later one could see a newer
        // painting.
        if (line >= 1 && line <= kLines && shown.count(line) == 0) {
            shown[line] = {text.painted, gauge.painted};
        }
    });
    action("Tb_Run")->trigger();

    // Stops here when a line is missing, because shown[line] in the loop would quietly insert an
    // empty pair for it.
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kLines));
    for (int line = 1; line <= kLines; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(shown[line].first.toStdString(),
                  QString("   Now running line%1").arg(line).toStdString());
        EXPECT_EQ(shown[line].second.toStdString(), std::to_string(line * 100 / kLines));
    }
}

TEST_F(MainWindowScreenTest, AHintNeverHidesTheGaugeOrThePanels) {
    TMainStatusBar* bar = form->statusBar1();
    // The text and the progress are set before any hint, so a hint that clears or replaces them is
    // noticed at the end of each pass.
    form->setStatusPanelText(1, "   Now running line3");
    form->setProgress(60);
    std::vector<QRect> places;
    for (int panel = 0; panel < TMainStatusBar::kPanelCount; ++panel) {
        places.push_back(bar->panel(panel)->geometry());
    }
    for (const char* item : {"Tb_Run", "Tb_Axis", "Tb_About"}) {
        SCOPED_TRACE(item);
        QToolButton* button = toolButton(item);
        ASSERT_NE(button, nullptr);
        // What Qt sends when the pointer rests on a toolbar item.
        QStatusTipEvent hint(action(item)->statusTip());
        // QMainWindow's usual answer to this event is to show the tip as a temporary message in
        // the status bar, which hides the bar's ordinary widgets. The empty message shows that
        // this does not happen here.
        QCoreApplication::sendEvent(button, &hint);
        EXPECT_TRUE(bar->currentMessage().isEmpty());
        for (int panel = 0; panel < TMainStatusBar::kPanelCount; ++panel) {
            EXPECT_TRUE(bar->panel(panel)->isVisible()) << panel;
            EXPECT_EQ(bar->panel(panel)->geometry(), places[static_cast<std::size_t>(panel)])
                << panel;
        }
        EXPECT_EQ(bar->panelText(1), "   Now running line3");
        EXPECT_EQ(bar->progress(), 60);
    }
}

TEST_F(MainWindowScreenTest, PanelsFitTheirLongestTextsAndKeepTheirPlaces) {
    TMainStatusBar* bar = form->statusBar1();
    std::vector<QRect> places;
    for (int panel = 0; panel < TMainStatusBar::kPanelCount; ++panel) {
        places.push_back(bar->panel(panel)->geometry());
    }
    // The column panel gets a short text and then a longer one, so a panel that grows with its
    // text would move and be caught by the geometry check.
    const std::pair<int, QString> texts[] = {
        {1, "0=QX_MapAxis(1,1.5,0,0,0,0) and a long report beyond the panel"},
        {2, "Intr counter:0"},
        {3, "Intr status:0"},
        {5, "Line: 100000"},
        {6, "Column: 22"},
        {6, "Column: 999"},
    };
    for (const auto& [panel, text] : texts) {
        SCOPED_TRACE(text.toStdString());
        form->setStatusPanelText(panel, text);
        auto* label = qobject_cast<QLabel*>(bar->panel(panel));
        ASSERT_NE(label, nullptr);
        // The report panel is left out because its text is longer than the panel on purpose; for
        // that panel only the unchanged places count.
        if (panel != TMainStatusBar::kReportPanel) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width());
        }
        // The panel whose text was just set is checked as well, so it may neither push its
        // neighbours nor change its own size.
        for (int other = 0; other < TMainStatusBar::kPanelCount; ++other) {
            EXPECT_EQ(bar->panel(other)->geometry(), places[static_cast<std::size_t>(other)])
                << other;
        }
    }
    auto* clock = qobject_cast<QLabel*>(bar->panel(TMainStatusBar::kClockPanel));
    // The clock's text is not set here; its room is measured with the label's own font.
    EXPECT_LE(clock->fontMetrics().horizontalAdvance("23:59:59"), clock->contentsRect().width());
}

TEST_F(MainWindowScreenTest, TheWindowFitsAn800By600Screen) {
    // Room left for the window manager's title bar and frame.
    const QSize screen(800 - 8, 600 - 40);
    // A document is open, as the start-up option often has it.
    action("Tb_New")->trigger();
    // Either the layout's hint or a minimum set on the window can stop it from shrinking, so the
    // larger of the two is taken for width and height separately. The limits are 792 and 560.
    const QSize smallest = form->minimumSizeHint().expandedTo(form->minimumSize());
    EXPECT_LE(smallest.width(), screen.width());
    EXPECT_LE(smallest.height(), screen.height());

    form->showNormal();
    form->resize(screen);
    // Lets the pending layout work run, so that the places read below belong to the new size.
    QCoreApplication::processEvents();
    const QRect window = form->rect();
    // The corner is mapped to the form's coordinates, so the check works for widgets nested at any
    // depth. The whole rectangle must lie inside, and a missing or hidden widget counts as
    // outside.
    auto inside = [this, &window](const QWidget* widget) {
        return widget != nullptr && widget->isVisible() &&
               window.contains(QRect(widget->mapTo(form.get(), QPoint(0, 0)), widget->size()));
    };
    // The status frame's fourth axis, the run and exit items, the status bar's last panel.
    EXPECT_TRUE(inside(form->findChild<QWidget*>("Lb_MtnDone4")));
    EXPECT_TRUE(inside(form->findChild<QWidget*>("Lb_Pos4")));
    for (const char* item : {"Tb_Run", "Tb_About", "Tb_Exit", "Tb_New"}) {
        EXPECT_TRUE(inside(toolButton(item))) << item;
    }
    EXPECT_TRUE(inside(form->statusBar1()->panel(TMainStatusBar::kClockPanel)));
}

TEST_F(MainWindowScreenTest, OnAn800By600ScreenTheCallPanelKeepsItsWidthAndToolWindowsTheToolbars) {
    // The window placement goes by the width in the session record, so the test can play an
    // 800-pixel screen on a display of any size.
    form->session().ScreenWidth = 800;
    form->showNormal();
    form->setGeometry(0, 0, 800, 600 - 30);
    QCoreApplication::processEvents();
    EXPECT_GE(form->statusBar1()->panel(TMainStatusBar::kReportPanel)->width(), 200);
    for (int panel = 0; panel < TMainStatusBar::kPanelCount; ++panel) {
        EXPECT_TRUE(form->statusBar1()->panel(panel)->isVisible()) << panel;
    }

    // Finds the lowest bottom edge of all toolbars in screen coordinates, which is where a tool
    // window may begin without covering them.
    int toolbarsBottom = 0;
    for (QToolBar* bar : form->findChildren<QToolBar*>()) {
        toolbarsBottom = std::max(toolbarsBottom, bar->mapToGlobal(QPoint(0, bar->height())).y());
    }
    ASSERT_GT(toolbarsBottom, 70) << "two toolbar rows reach below (0, 70)";
    for (const char* item : {"Tb_Axis", "Tb_Crd", "Tb_Io", "Tb_Base", "Tb_StageControl"}) {
        SCOPED_TRACE(item);
        // The first showing and a later one follow the same rule.
        for (int showing = 0; showing < 2; ++showing) {
            action(item)->trigger();
            QWidget* window = QApplication::activeWindow();
            // The window just opened is found as the visible top-level window whose parent is the
            // form. Each pass closes its window again, so no earlier one can be taken for it; the
            // active window serves only when the search finds none.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top != form.get() && top->isVisible() && top->parentWidget() == form.get()) {
                    window = top;
                }
            }
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, toolbarsBottom));
            EXPECT_TRUE(toolButton("Tb_Run")->isVisible());
            // The same item closes the window, so the second pass tests a later showing of the
            // same window.
            action(item)->trigger();
            EXPECT_FALSE(window->isVisible());
        }
    }
    // On a 900-pixel screen the axis window's designed place (120, 90) would lie over the
    // second toolbar row.
    form->session().ScreenWidth = 900;
    action("Tb_Axis")->trigger();
    QWidget* axis = form->toolWindow(ToolWindow::Axis);
    ASSERT_NE(axis, nullptr);
    // Only the height is corrected: x stays at the designed 120, and y moves from 90 down to the
    // toolbars' lower edge. That edge still holds because the form has not been moved since it was
    // measured.
    EXPECT_EQ(axis->frameGeometry().topLeft(), QPoint(120, toolbarsBottom));
    action("Tb_Axis")->trigger();
}

TEST_F(MainWindowScreenTest, EveryMenuShowsTheWelcomeBandLeftOfItsItems) {
    const QList<QAction*> menus = form->menuBar()->actions();
    ASSERT_EQ(menus.size(), 5);
    for (QAction* entry : menus) {
        auto* menu = qobject_cast<TWelcomeMenu*>(entry->menu());
        ASSERT_NE(menu, nullptr) << entry->text().toStdString();
        // popup() returns at once, unlike exec(), so the test can go on and measure the open menu
        // after the events have run.
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        const int band = menu->bandWidth();
        // The band is long enough for its whole caption, also in a menu of one or two items.
        EXPECT_GE(menu->height(), menu->captionLength()) << entry->text().toStdString();
        // Every item starts right of the band, so the band hides no text.
        for (QAction* item : menu->actions()) {
            EXPECT_GE(menu->actionGeometry(item).left(), band) << item->text().toStdString();
        }
        // The band is painted: its middle column is neither the menu's background nor empty.
        const QImage shown = menu->grab().toImage();
        const QColor background = menu->palette().color(QPalette::Window);
        // One sample is taken near the bottom and one near the top, so a band that stops short of
        // either end shows the menu's background at one of them.
        EXPECT_NE(shown.pixelColor(band / 4, shown.height() - 2), background);
        EXPECT_NE(shown.pixelColor(band / 4, 2), background);
        menu->hide();
    }
}

} // namespace
} // namespace kelmor::test
