#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "core/window_port.h"

namespace bremlo {

// A window without widgets, for the batch tool and the tests. Answers come from what was set
// beforehand; every box shown is written to the transcript, one line each:
//   a message as its text; a question as "? " + text + " -> Ja" / " -> Nei";
//   an input box as "? " + title + ": " + prompt + " [" + default + "] -> " + answer, or " -> (Avbryt)".
// The details of a message go to their own list and, line by line as "Detaljer: " + line, to the
// details sink.
class ScriptedWindow : public WindowPort {
  public:
    using Sink = std::function<void(const QString& line)>;
    explicit ScriptedWindow(Sink sink = {});

    // Answers: a question is answered Ja unless set; an input box takes its default unless an answer
    // is set for its title (nullopt answers Cancel); the file dialog returns the file set.
    void setQuestionAnswer(bool yes) { questionAnswer_ = yes; }
    void setInputAnswer(const QString& title, std::optional<QString> answer);
    void setOpenFileAnswer(const QString& path) { openFile_ = path; }
    void setChartHandler(std::function<void(const OverviewChart&)> handler) {
        chartHandler_ = std::move(handler);
    }
    void setAdsorption(bool adsorption) { adsorption_ = adsorption; }
    void setDetailsSink(Sink sink) { detailsSink_ = std::move(sink); }
    // Following a file: a handler answers each wait when set (the tests write the file in it);
    // otherwise each wait lasts the interval, and answers false once the file has kept its size
    // and time for the idle time (never without one).
    void setFileWaitHandler(std::function<bool(const QString& file)> handler) {
        fileWaitHandler_ = std::move(handler);
    }
    void setFollowTimes(int intervalMilliseconds, std::optional<int> idleMilliseconds) {
        followInterval_ = intervalMilliseconds;
        followIdle_ = idleMilliseconds;
    }

    const QStringList& transcript() const { return transcript_; }
    // The details of the messages that had any, in the order shown.
    const QStringList& details() const { return details_; }
    void clearTranscript() {
        transcript_.clear();
        details_.clear();
    }
    QString caption() const { return caption_; }
    QString lineCounter() const { return lineCounter_; }
    bool busy() const { return busyDepth_ > 0; }
    int messageCount() const { return messages_; }
    // Titles and icons of the boxes shown, parallel to the transcript.
    const QStringList& titles() const { return titles_; }
    const QList<MessageIcon>& icons() const { return icons_; }
    const QStringList& fileFilters() const { return fileFilters_; }
    // Every setProgress(done, total) in order; a total of 0 hid the bar.
    const QList<QPair<qint64, qint64>>& progress() const { return progress_; }

    void showMessage(const QString& text, MessageIcon icon, const QString& title) override;
    void showDetailedMessage(const QString& text, const QString& details, MessageIcon icon,
                             const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultAnswer) override;
    QString chooseOpenFile(const QString& filter) override;
    void processEvents() override {}
    void setBusy(bool busy, BusyScope scope) override;
    QString fieldText(Field field) const override { return fields_[static_cast<std::size_t>(field)]; }
    void setFieldText(Field field, const QString& text) override {
        fields_[static_cast<std::size_t>(field)] = text;
    }
    QString runGapText() const override { return runGap_; }
    void setRunGapText(const QString& text) override { runGap_ = text; }
    QStringList columnEntries() const override { return columns_; }
    void setColumnEntries(const QStringList& entries, int selected) override;
    int selectedColumn() const override { return selected_; }
    void selectColumn(int index) override { selected_ = index; }
    bool isAdsorption() const override { return adsorption_; }
    void setLineCounter(const QString& text) override { lineCounter_ = text; }
    void setProgress(qint64 done, qint64 total) override { progress_.append({done, total}); }
    void setCaption(const QString& caption) override { caption_ = caption; }
    void showOverviewChart(const OverviewChart& chart) override;
    bool waitForFileChange(const QString& file) override;

  private:
    void record(const QString& line, const QString& title, MessageIcon icon);

    Sink sink_;
    Sink detailsSink_;
    QStringList transcript_;
    QStringList details_;
    QStringList titles_;
    QList<MessageIcon> icons_;
    QStringList fileFilters_;
    QList<QPair<qint64, qint64>> progress_;
    bool questionAnswer_ = true;
    QHash<QString, std::optional<QString>> inputAnswers_;
    QString openFile_;
    std::function<void(const OverviewChart&)> chartHandler_;
    std::function<bool(const QString&)> fileWaitHandler_;
    int followInterval_ = 1000;
    std::optional<int> followIdle_;
    QString watchedFile_;
    QString watchedState_;  // size and time of the file when it last changed
    qint64 idleSince_ = 0;  // milliseconds since the epoch
    std::array<QString, 6> fields_;
    QString runGap_;
    QStringList columns_;
    int selected_ = -1;
    bool adsorption_ = false;
    QString lineCounter_;
    QString caption_;
    int busyDepth_ = 0;
    int messages_ = 0;
};

}  // namespace bremlo
