// Stands in for the operator in window tests: records every box and file dialog and answers
// them from scripts (default: the box's default button, dialogs cancelled).
#pragma once

#include "operator_dialogs.h"

#include "platform/message_hooks.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace kelmor::test {

struct ShownBox {
    QString text;
    QString caption;
    unsigned flags = 0;
};

class DialogRecorder final : public OperatorDialogs {
public:
    DialogRecorder() { installOperatorDialogs(this); }
    ~DialogRecorder() override { installOperatorDialogs(nullptr); }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    int messageBox(const QString& text, const QString& caption, unsigned flags) override {
        boxes.push_back(ShownBox{text, caption, flags});
        if (!answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return qxplatform::defaultMessageBoxAnswer(flags);
    }
    QString openFileName(const QString& title, const QString& filters, int& filterIndex) override {
        lastTitle = title;
        lastFilters = filters;
        lastFilterIndex = filterIndex;
        return takeFileName();
    }
    QString saveFileName(const QString& title, const QString& suggestedName, const QString& filters,
                         int& filterIndex) override {
        lastTitle = title;
        lastSuggestedName = suggestedName;
        lastFilters = filters;
        lastFilterIndex = filterIndex;
        return takeFileName();
    }

    QStringList boxTexts() const {
        QStringList texts;
        for (const auto& box : boxes) {
            texts << box.text;
        }
        return texts;
    }

    std::vector<ShownBox> boxes;
    std::deque<int> answers;       // answers for the next boxes, in order
    std::deque<QString> fileNames; // file names for the next dialogs; empty = cancelled
    QString lastTitle;
    QString lastFilters;
    QString lastSuggestedName;
    int lastFilterIndex = 0;

private:
    QString takeFileName() {
        if (fileNames.empty()) {
            return QString();
        }
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};

} // namespace kelmor::test
