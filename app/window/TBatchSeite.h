#pragma once

#include <QWidget>

#include <string_view>

class QPlainTextEdit;

namespace riq {

class TAuswertungsAblauf;
class TQtFensterDienste;

// The batch page: recorded picture-file evaluations written to ".aba" files and replayed from
// them line by line through the workflow, with the log memo that can be saved as ".asb". The
// page is hidden until a batch runs; its signals tell the window when to show or hide it.
class TBatchSeite : public QWidget {
    Q_OBJECT
public:
    // dienste answers the file dialogs and the messages (not owned, outlives the page).
    explicit TBatchSeite(TQtFensterDienste& dienste, QWidget* parent = nullptr);
    ~TBatchSeite() override;

    // The workflow whose lines are recorded and replayed (not owned; null: none, "Save To
    // Batch" and "Start Batch" then do nothing).
    void SetAblauf(TAuswertungsAblauf* ablauf) { m_Ablauf = ablauf; }

    // Adds a line to the log memo.
    void Protokoll(std::string_view zeile);

    // "Save To Batch": appends the last evaluation's batch line to a chosen ".aba" file
    // (offered in the folder of the shown target's type). Cancelling hides the page; a file
    // that cannot be written is reported.
    void SaveToBatchClick();
    // "Start Batch": replays every non-empty line of a chosen ".aba" file (logged first as
    // "batch:" + file), then says "Batchmode ende!". A file that cannot be read is reported.
    void StartBatchClick();
    // "batchmode end": back to the intro, the page hidden.
    void BatchEndeClick();
    // "save result": the log memo into a chosen ".asb" file (proposed: "batchresult_" + date).
    void SaveResultClick();

    QPlainTextEdit* BatchMemo = nullptr;

signals:
    // The page wants its tab shown or hidden, and to be in front.
    void sichtbarGewuenscht(bool sichtbar);
    void nachVorne();
    // "batchmode end": the intro page comes to the front.
    void introGewaehlt();
    // A batch line is about to run: the workflow must have the chosen input source.
    void zeileBeginnt();

private:
    void FehlerZeigen(const QString& text);
    QString Typordner() const;

    TQtFensterDienste& m_Dienste;
    TAuswertungsAblauf* m_Ablauf = nullptr;
};

} // namespace riq
