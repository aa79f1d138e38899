#pragma once

#include "operations/StringChecks.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPainter;
class QStatusBar;
class QTextEdit;
class QToolButton;
class TQMCustomizeBevel;
class TQMCustomizePanel;
class TQMElidedLabel;
class TQMProjectSession;
class TQMRowListWidget;
struct TQMSessionChange;

// The window's font: Tahoma, or a sans serif of similar width where it is missing.
QFont WindowFont();
// A status panel with nothing to say takes no room from the message beside it.
void SetStatusPanelText(QLabel& Panel, const QString& Text);

// The translation editor panel under the tree: the focused string's native text and translation,
// its completion box, its history and its findings, and the status bar. It listens to the session:
// it loads the string the session says is focused and follows every change of it. What the
// translator does here it does not do itself but says (the signals below); the window turns that
// into a command on the session's undo stack.
class TQMEditorPane : public QWidget {
    Q_OBJECT
public:
    // The designed panel of 200 pixels, and under the translation editor three lines of findings.
    static constexpr int kFindingsHeight = 46;
    static constexpr int kHeight = 200 + kFindingsHeight + 2;

    TQMEditorPane(TQMProjectSession& Session, QWidget* Parent);

    // While the pane itself sets its editors and check box; their change events say nothing then.
    qint32 UpdateCount() const { return FUpdateCount; }
    // The keywords of the editors are bolded (KeywordHighlighter.h) from their next change on.
    void SetSyntaxHighlight(bool On) { FSyntaxHighlight = On; }
    // The controls that need a project.
    void EnableEditor(bool Enable);
    // Puts Text into the translation editor at the caret, in place of a selection, as a step of
    // its own (a suggestion, a glossary term); the keys go to the editor. Nothing without a
    // focused string.
    void InsertAtCaret(const QString& Text);
    // What FindingsList shows, row by row.
    const std::vector<TQMCheckFinding>& FocusedFindings() const { return FFocusedFindings; }

    // The handlers of the controls, as the window's forwarders call them.
    void TranslationEditChange();
    void DefaultEditChange();
    void IsTranslatedCheckboxClick();
    void HistoryButtonClick();
    // Sender is the chosen entry of HistoryPopup.
    void HistoryPopupMenuClick(QAction* Sender);

    // The controls, public as on a designed form.
    TQMCustomizePanel* EditorTitleBar = nullptr;
    QToolButton* DeleteTranslationButton = nullptr;
    QToolButton* PreviousStringButton = nullptr;
    QToolButton* NextStringButton = nullptr;
    QCheckBox* IsTranslatedCheckbox = nullptr;
    QToolButton* ContinueButton = nullptr;
    QToolButton* HistoryButton = nullptr;
    TQMCustomizeBevel* DefaultEditTitleBar = nullptr;
    QTextEdit* DefaultEdit = nullptr;
    TQMCustomizeBevel* TranslationEditTitleBar = nullptr;
    QTextEdit* TranslationEdit = nullptr;
    // The focused string's findings, one line each, under the translation editor.
    TQMRowListWidget* FindingsList = nullptr;
    QStatusBar* StatusBar = nullptr;
    std::array<QLabel*, 3> StatusPanels{};
    // "Translated 146 of 234 (62.39 %) · 8 new · 80 to do", kept up to date by the window.
    TQMElidedLabel* StatusProgress = nullptr;
    QMenu* HistoryPopup = nullptr;

signals:
    // The translator typed: TValue is the translation editor's text as stored.
    void TypingChanged(qint32 Index, const QString& TValue);
    void CompletionClicked(qint32 Index, bool Complete);
    void RevertClicked();
    void PreviousClicked();
    void NextClicked();
    void ContinueClicked();
    // The history entry of string Source was chosen for string Index.
    void HistoryPicked(qint32 Index, qint32 Source);
    void FindingMenuRequested(const TQMCheckFinding& Finding, const QPoint& GlobalPos);
    // The context menu of Edit (the native text or the translation) is about to show, opened at
    // document position Position: the other panes add their actions to Menu.
    void EditorMenuRequested(QMenu* Menu, QTextEdit* Edit, int Position);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateControls();
    // The string the session focused, loaded into the editors.
    void Load(qint32 Index);
    void SessionChanged(const TQMSessionChange& Change);
    void ShowFocusedFindings();
    // Selects an untouched translation whole, else puts the caret at its end.
    void PlaceCaret(bool Untouched);
    void UpdateHistory(bool Show);
    // Status panel 2: the room left in the focused string's translation, once it is long.
    void UpdateTranslationRoom();
    void ArrangeEditors();
    void PaintVerticalTitle(QPainter& Canvas, const QWidget& Bar, const QString& Caption, int Y);

    TQMProjectSession& FSession;
    qint32 FUpdateCount = 0;
    bool FSyntaxHighlight = true;
    std::vector<TQMCheckFinding> FFocusedFindings;
};
