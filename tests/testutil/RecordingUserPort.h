#pragma once

#include "model/UserPort.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace zorbin::test {

// A UserPort that records what the core said and asked, answers questions from a queue
// (Yes when the queue is empty), and runs a hook at each yield, where a test can press stop.
// `log` holds what the user saw in its order: "? title: question", "status: text", a message as
// "critical title: text" (or information, exclamation), "shown file".
class RecordingUserPort final : public UserPort
{
public:
    struct Message
    {
        QString text;
        MessageIcon icon;
    };

    Answer ask(const QString &text, const QString &title, QuestionButtons buttons) override
    {
        questions << text;
        questionButtons << buttons;
        log << QStringLiteral("? %1: %2").arg(title, text);
        return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
    }
    void tell(const QString &text, const QString &title, MessageIcon icon) override
    {
        messages << Message{text, icon};
        static const char *const kinds[] = {"critical", "question", "exclamation", "information"};
        log << QStringLiteral("%1 %2: %3").arg(QLatin1String(kinds[int(icon)]), title, text);
    }
    void showStatus(const QString &text) override
    {
        statuses << text;
        log << QStringLiteral("status: ") + text;
    }
    int progressFrameWidth() const override { return frameWidth; }
    int progressFillWidth() const override { return fillWidth; }
    void setProgressFillWidth(int width) override { widths << (fillWidth = width); }
    void yield() override
    {
        ++yields;
        if (onYield)
            onYield();
    }
    Status openBrowser(const QString &file) override
    {
        browsed << file;
        log << QStringLiteral("shown ") + file;
        return browserResult;
    }
    void setBusy(bool busy) override { busyChanges << busy; }

    QList<Answer> answers;
    QStringList questions;
    QList<QuestionButtons> questionButtons;
    QList<Message> messages;
    QStringList statuses;
    int frameWidth = 1000;
    int fillWidth = 0;
    QList<int> widths;
    int yields = 0;
    std::function<void()> onYield;
    QStringList browsed;
    Status browserResult;
    QList<bool> busyChanges;
    QStringList log;
};

} // namespace zorbin::test
