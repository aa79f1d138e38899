// The translation editor panel: its controls, the focused string loaded from the session and kept
// in step with it, its findings, its history and the painting of its title bars.
#include "ui/main/EditorPane.h"

#include "model/ParagraphText.h"
#include "operations/ProjectChecker.h"
#include "ui/controls/QMCustomizeBevel.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/controls/QMGradient.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/ChecksNote.h"
#include "ui/main/EditorText.h"
#include "ui/main/FitCounter.h"
#include "ui/main/KeywordHighlighter.h"
#include "ui/main/MainformImages.h"
#include "ui/main/SpellHighlighter.h"
#include "ui/main/TranslationRoom.h"
#include "ui/main/UpdateGuard.h"
#include "ui/session/ProjectSession.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// The designed places hold their captions in Tahoma. Where a wider font stands in for it, a
// control too narrow for its caption grows to it, and the controls after it on the row move right
// as far as they must, so that no caption is cut and none overlaps the next.
void FitCaptions(std::initializer_list<QWidget*> Row) {
    constexpr int kGap = 3;
    int right = 0;
    for (QWidget* control : Row) {
        QRect place = control->geometry();
        place.setWidth(std::max(place.width(), control->sizeHint().width()));
        if (right > 0 && place.left() < right + kGap)
            place.moveLeft(right + kGap);
        control->setGeometry(place);
        right = place.right() + 1;
    }
}

QString FindingLine(const TQMCheckFinding& Finding) {
    return QStringLiteral("%1: %2").arg(QString(Finding.Id), Finding.Message);
}

} // namespace

QFont WindowFont() {
    QFont font(QStringLiteral("Tahoma"));
    // Where Tahoma is missing, a sans serif of similar width keeps the designed captions whole.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")});
    font.setPixelSize(11);
    return font;
}

void SetStatusPanelText(QLabel& Panel, const QString& Text) {
    Panel.setText(Text);
    Panel.setVisible(!Text.isEmpty());
}

TQMEditorPane::TQMEditorPane(TQMProjectSession& Session, QWidget* Parent) : QWidget(Parent), FSession(Session) {
    CreateControls();
    connect(&FSession, &TQMProjectSession::FocusedStringChanged, this, &TQMEditorPane::Load);
    connect(&FSession, &TQMProjectSession::Changed, this, &TQMEditorPane::SessionChanged);
    connect(&FSession, &TQMProjectSession::ProjectAboutToBeReplaced, this, [this] {
        FFocusedFindings.clear();
        FindingsList->clear();
    });
}

void TQMEditorPane::CreateControls() {
    setObjectName(QStringLiteral("EditorPanel"));
    setFixedHeight(kHeight);
    resize(842, kHeight);

    EditorTitleBar = new TQMCustomizePanel(this);
    EditorTitleBar->setObjectName(QStringLiteral("EditorTitleBar"));
    EditorTitleBar->setGeometry(0, 0, 842, 18);
    EditorTitleBar->SetCaption(QStringLiteral("Text Editor"));
    QFont titleFont = WindowFont();
    titleFont.setBold(true);
    EditorTitleBar->setFont(titleFont);
    EditorTitleBar->SetCustomDraw(true);
    EditorTitleBar->SetOnCustomDraw([this](QPainter& Canvas) {
        PaintTitlePanel(Canvas, EditorTitleBar->width(), EditorTitleBar->height(), EditorTitleBar->font(),
                        EditorTitleBar->Caption());
    });

    const auto speedButton = [this](const QString& Name, const QString& Caption, TQMEditorGlyph Glyph,
                                    const QRect& Place, void (TQMEditorPane::*Intent)()) {
        auto* button = new QToolButton(this);
        button->setObjectName(Name);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        button->setText(Caption);
        button->setIcon(EditorButtonGlyph(Glyph));
        button->setIconSize(QSize(16, 16));
        button->setGeometry(Place);
        button->setEnabled(false);
        if (Intent)
            connect(button, &QToolButton::clicked, this, Intent);
        return button;
    };
    DeleteTranslationButton =
        speedButton(QStringLiteral("DeleteTranslationButton"), QStringLiteral("Revert Translation"),
                    TQMEditorGlyph::Revert, QRect(2, 20, 123, 22), &TQMEditorPane::RevertClicked);
    PreviousStringButton =
        speedButton(QStringLiteral("PreviousStringButton"), QStringLiteral("Previous String"), TQMEditorGlyph::Previous,
                    QRect(128, 20, 123, 22), &TQMEditorPane::PreviousClicked);
    NextStringButton = speedButton(QStringLiteral("NextStringButton"), QStringLiteral("Next String"),
                                   TQMEditorGlyph::Next, QRect(254, 20, 123, 22), &TQMEditorPane::NextClicked);

    IsTranslatedCheckbox = new QCheckBox(QStringLiteral("Translation Complete"), this);
    IsTranslatedCheckbox->setObjectName(QStringLiteral("IsTranslatedCheckbox"));
    IsTranslatedCheckbox->setGeometry(390, 23, 129, 17);
    IsTranslatedCheckbox->setEnabled(false);
    // Like the designed check box, it reports every change of its state, the program's own
    // included; the update count tells the two apart.
    connect(IsTranslatedCheckbox, &QCheckBox::toggled, this, &TQMEditorPane::IsTranslatedCheckboxClick);

    ContinueButton = speedButton(QStringLiteral("ContinueButton"), QStringLiteral("Continue Translation"),
                                 TQMEditorGlyph::Continue, QRect(530, 20, 123, 22), &TQMEditorPane::ContinueClicked);
    // Ctrl+Enter completes the string and steps on, from the translation editor too; the Enter of
    // the keypad does the same. The click is at once (a button's own shortcut would animate it and
    // swallow a second press in quick succession), and a disabled button takes none.
    auto* continueKeys = new QShortcut(this);
    continueKeys->setObjectName(QStringLiteral("ContinueShortcut"));
    continueKeys->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
                           QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))});
    connect(continueKeys, &QShortcut::activated, ContinueButton, &QToolButton::click);
    ContinueButton->setToolTip(
        QStringLiteral("Continue Translation (%1)").arg(continueKeys->key().toString(QKeySequence::NativeText)));
    HistoryButton = speedButton(QStringLiteral("HistoryButton"), QString(), TQMEditorGlyph::History,
                                QRect(700, 20, 22, 22), nullptr);
    connect(HistoryButton, &QToolButton::clicked, this, &TQMEditorPane::HistoryButtonClick);
    HistoryButton->setEnabled(true);
    HistoryButton->hide();
    FitCaptions(
        {DeleteTranslationButton, PreviousStringButton, NextStringButton, IsTranslatedCheckbox, ContinueButton});

    const auto titleBevel = [this](const QString& Name, const QRect& Place, const QString& Caption, int Y) {
        auto* bevel = new TQMCustomizeBevel(this);
        bevel->setObjectName(Name);
        bevel->setGeometry(Place);
        bevel->SetCustomDraw(true);
        bevel->SetOnCustomDraw(
            [this, bevel, Caption, Y](QPainter& Canvas) { PaintVerticalTitle(Canvas, *bevel, Caption, Y); });
        return bevel;
    };
    const auto editor = [this](const QString& Name, const QRect& Place, bool ReadOnly,
                               void (TQMEditorPane::*Handler)()) {
        auto* edit = new QTextEdit(this);
        edit->setObjectName(Name);
        edit->setGeometry(Place);
        edit->setFont(WindowFont());
        edit->setReadOnly(ReadOnly);
        edit->setAcceptRichText(false);
        edit->setTabChangesFocus(true);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setEnabled(false);
        edit->installEventFilter(this);
        connect(edit, &QTextEdit::textChanged, this, Handler);
        return edit;
    };
    DefaultEditTitleBar =
        titleBevel(QStringLiteral("DefaultEditTitleBar"), QRect(2, 44, 15, 136), QStringLiteral("Native Text"), 80);
    DefaultEdit =
        editor(QStringLiteral("DefaultEdit"), QRect(19, 44, 382, 136), true, &TQMEditorPane::DefaultEditChange);
    TranslationEditTitleBar = titleBevel(QStringLiteral("TranslationEditTitleBar"), QRect(418, 44, 15, 136),
                                         QStringLiteral("Translated Text"), 100);
    TranslationEdit = editor(QStringLiteral("TranslationEdit"), QRect(435, 44, 382, 136), false,
                             &TQMEditorPane::TranslationEditChange);

    // The focused string's findings: as wide as the translation editor and its title, which
    // ArrangeEditors keeps it.
    FindingsList = new TQMRowListWidget(this);
    FindingsList->setObjectName(QStringLiteral("FindingsList"));
    FindingsList->setGeometry(418, 182, 399, kFindingsHeight);
    FindingsList->setFont(WindowFont());
    FindingsList->setIconSize(QSize(12, 12));
    // A list to read, not a field to fill: no border, the panel's own colour, and a long finding
    // wraps over the lines the box has. With no findings it is simply empty.
    FindingsList->setFrameShape(QFrame::NoFrame);
    FindingsList->viewport()->setAutoFillBackground(false);
    FindingsList->setAutoFillBackground(false);
    FindingsList->setWordWrap(true);
    FindingsList->setResizeMode(QListView::Adjust);
    FindingsList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FindingsList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    FindingsList->setTextElideMode(Qt::ElideNone);
    FindingsList->setAccessibleName(QStringLiteral("Warnings of this string"));

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setGeometry(0, kHeight - 19, 842, 19);
    constexpr int panelWidths[3] = {150, 60, 50};
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        auto* panel = new QLabel(StatusBar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i < 2) {
            panel->setFixedWidth(panelWidths[i]);
            panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            StatusBar->addWidget(panel);
        } else {
            // The last panel tells the room left in a long translation: it takes the rest of the bar.
            panel->setMinimumWidth(panelWidths[i]);
            StatusBar->addWidget(panel, 1);
        }
        StatusPanels[i] = panel;
        panel->hide();
    }
    // The progress of the whole project, after the modified mark: always whole, a long message
    // gives way to it.
    StatusProgress = new TQMElidedLabel(StatusBar);
    StatusProgress->setObjectName(QStringLiteral("StatusProgress"));
    StatusProgress->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusProgress->SetKeepWhole(true);
    StatusBar->insertWidget(2, StatusProgress);
    // While the checks of a project just shown run: how far they have come.
    StatusBar->insertWidget(3, new TQMChecksNote(FSession, StatusBar));
    // The spelling underline and menu and the fit counter of the translation editor; a missing
    // dictionary is told once here rather than word by word.
    InstallSpelling(
        *TranslationEdit, FSession, [this](const QString& Text) { InsertAtCaret(Text); },
        [this](QMenu& Menu, int Position) { emit EditorMenuRequested(&Menu, TranslationEdit, Position); });
    DefaultEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DefaultEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        const std::unique_ptr<QMenu> menu(DefaultEdit->createStandardContextMenu(At));
        emit EditorMenuRequested(menu.get(), DefaultEdit, DefaultEdit->cursorForPosition(At).position());
        menu->exec(DefaultEdit->viewport()->mapToGlobal(At));
    });
    StatusBar->addPermanentWidget(new TQMFitCounter(*TranslationEdit, FSession, StatusBar));
    connect(&FSession, &TQMProjectSession::ProvidedChecksMessage, StatusBar,
            [this](const QString& Message) { StatusBar->showMessage(Message, 15000); });

    HistoryPopup = new QMenu(this);
    HistoryPopup->setObjectName(QStringLiteral("HistoryPopup"));
    connect(FindingsList, &TQMRowListWidget::RowMenuRequested, this, [this](int Row, const QPoint& GlobalPos) {
        if (Row >= 0 && std::size_t(Row) < FFocusedFindings.size())
            emit FindingMenuRequested(FFocusedFindings[std::size_t(Row)], GlobalPos);
    });
}

void TQMEditorPane::EnableEditor(bool Enable) {
    DeleteTranslationButton->setEnabled(Enable);
    PreviousStringButton->setEnabled(Enable);
    NextStringButton->setEnabled(Enable);
    IsTranslatedCheckbox->setEnabled(Enable);
    DefaultEdit->setEnabled(Enable);
    TranslationEdit->setEnabled(Enable);
    ContinueButton->setEnabled(Enable);
}

void TQMEditorPane::Load(qint32 Index) {
    const TQMUpdateGuard updating(FUpdateCount);
    const pQMLangItem item = FSession.ItemAt(Index);
    if (item) {
        DefaultEdit->setEnabled(true);
        TranslationEdit->setEnabled(true);
        IsTranslatedCheckbox->setEnabled(true);
        DeleteTranslationButton->setEnabled(true);
        SetEditorText(*DefaultEdit, ParagraphsToMarkers(item->OValue));
        SetEditorText(*TranslationEdit, ParagraphsToMarkers(item->TValue));
        PlaceCaret(item->TValue.isEmpty() || item->TValue == item->OValue);
        IsTranslatedCheckbox->setChecked(item->IsTranslated);
        UpdateHistory(true);
    } else {
        DefaultEdit->clear();
        TranslationEdit->clear();
        IsTranslatedCheckbox->setChecked(false);
        DefaultEdit->setEnabled(false);
        TranslationEdit->setEnabled(false);
        IsTranslatedCheckbox->setEnabled(false);
        DeleteTranslationButton->setEnabled(false);
        UpdateHistory(false);
    }
    ShowFocusedFindings();
}

void TQMEditorPane::PlaceCaret(bool Untouched) {
    // An untranslated string holds a copy of its native text: what the translator types replaces
    // it. A translation begun is carried on at its end.
    QTextCursor caret = TranslationEdit->textCursor();
    caret.movePosition(QTextCursor::End);
    if (Untouched)
        caret.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    TranslationEdit->setTextCursor(caret);
}

void TQMEditorPane::SessionChanged(const TQMSessionChange& Change) {
    const qint32 focused = FSession.FocusedIndex();
    if (focused < 0)
        return;
    if (Change.AllFindings || std::binary_search(Change.Findings.begin(), Change.Findings.end(), quint32(focused)))
        ShowFocusedFindings();
    // A change of many strings shows the project anew, and with it the focused string.
    if (Change.ManyStrings || !std::binary_search(Change.Strings.begin(), Change.Strings.end(), focused))
        return;
    const pQMLangItem item = FSession.ItemAt(focused);
    if (!item)
        return;
    const TQMUpdateGuard updating(FUpdateCount);
    if (Change.ShowText)
        SetEditorText(*TranslationEdit, ParagraphsToMarkers(item->TValue));
    IsTranslatedCheckbox->setChecked(item->IsTranslated);
    UpdateTranslationRoom();
}

void TQMEditorPane::ShowFocusedFindings() {
    FindingsList->clear();
    FFocusedFindings.clear();
    const qint32 index = FSession.FocusedIndex();
    const TQMProjectChecker* checker = FSession.Checker();
    if (!checker || index < 0)
        return;
    const std::span<const TQMCheckFinding> findings = checker->FindingsOf(quint32(index));
    FFocusedFindings.assign(findings.begin(), findings.end());
    for (const TQMCheckFinding& finding : FFocusedFindings) {
        auto* row =
            new QListWidgetItem(FindingImage(finding.Severity == TQMCheckSeverity::Error ? TQMFindingGlyph::Error
                                                                                         : TQMFindingGlyph::Warning),
                                FindingLine(finding));
        row->setToolTip(FindingLine(finding));
        FindingsList->addItem(row);
    }
}

void TQMEditorPane::TranslationEditChange() {
    if (FUpdateCount == 0) {
        if (const qint32 index = FSession.FocusedIndex(); index >= 0)
            emit TypingChanged(index, MarkersToParagraphs(EditorPlainText(*TranslationEdit->document())));
    }
    HighlightKeywords(*TranslationEdit, FSyntaxHighlight);
    UpdateTranslationRoom();
}

void TQMEditorPane::DefaultEditChange() {
    HighlightKeywords(*DefaultEdit, FSyntaxHighlight);
}

void TQMEditorPane::IsTranslatedCheckboxClick() {
    if (FUpdateCount != 0)
        return;
    if (const qint32 index = FSession.FocusedIndex(); index >= 0)
        emit CompletionClicked(index, IsTranslatedCheckbox->isChecked());
}

void TQMEditorPane::InsertAtCaret(const QString& Text) {
    if (FSession.FocusedIndex() < 0 || !TranslationEdit->isEnabled())
        return;
    // A step of its own: neither merged into the typing before it nor into the typing after it.
    FSession.StartTypingSession();
    TranslationEdit->textCursor().insertText(ParagraphsToMarkers(Text));
    FSession.StartTypingSession();
    TranslationEdit->setFocus(Qt::OtherFocusReason);
}

void TQMEditorPane::UpdateTranslationRoom() {
    const pQMLangItem item = FSession.FocusedItem();
    const qsizetype length = item ? item->TValue.size() : 0;
    QLabel& panel = *StatusPanels[2];
    SetStatusPanelText(panel, TranslationRoomText(length));
    QPalette colours = palette();
    if (TranslationTooLong(length))
        colours.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    panel.setPalette(colours);
}

void TQMEditorPane::UpdateHistory(bool Show) {
    // A history that cannot be built is no reason to stop the translator: the button just keeps
    // the state it had.
    try {
        const pQMLangItem current = Show ? FSession.FocusedItem() : nullptr;
        const QList<TQMHistoryEntry> entries = BuildHistory(FSession.DB(), current, FSession.SameTextIfBuilt());
        // The entries name strings by global index, which means other strings once the project is
        // replaced, so they go with every rebuild. The entry being chosen may be the one that
        // rebuilds the list: it is deleted only once its own signal is over.
        for (QAction* old : HistoryPopup->actions()) {
            HistoryPopup->removeAction(old);
            old->deleteLater();
        }
        if (entries.isEmpty()) {
            HistoryButton->hide();
            return;
        }
        for (const TQMHistoryEntry& entry : entries) {
            QAction* action = HistoryPopup->addAction(HistoryMenuText(entry.Caption));
            action->setData(QVariant::fromValue<qint32>(entry.Index));
            connect(action, &QAction::triggered, this, [this, action] { HistoryPopupMenuClick(action); });
        }
        HistoryButton->move(width() - HistoryButton->width() - 2, HistoryButton->y());
        HistoryButton->show();
    } catch (...) {
    }
}

void TQMEditorPane::HistoryButtonClick() {
    const QScreen* screen = HistoryButton->screen();
    const QWidget& shell = *window();
    HistoryPopup->popup(HistoryPopupPosition(HistoryPopup->sizeHint(), HistoryButton->mapToGlobal(QPoint(0, 0)),
                                             QRect(shell.mapToGlobal(QPoint(0, 0)), shell.size()),
                                             screen ? screen->availableGeometry() : QRect()));
}

void TQMEditorPane::HistoryPopupMenuClick(QAction* Sender) {
    // An entry names its string by global index; an action carrying anything else is none of the
    // popup's entries.
    if (!Sender || Sender->data().typeId() != QMetaType::Int)
        return;
    const qint32 chosen = Sender->data().toInt();
    const qint32 focused = FSession.FocusedIndex();
    // The focused string is never offered to itself: an entry naming it is left over.
    if (!FSession.ItemAt(chosen) || focused < 0 || chosen == focused)
        return;
    emit HistoryPicked(focused, chosen);
    UpdateHistory(true);
}

void TQMEditorPane::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    EditorTitleBar->setGeometry(0, 0, width(), EditorTitleBar->height());
    StatusBar->setGeometry(0, height() - StatusBar->height(), width(), StatusBar->height());
    ArrangeEditors();
}

bool TQMEditorPane::eventFilter(QObject* Watched, QEvent* Event) {
    // A paragraph break is typed as #PARA; the editors take no line breaks.
    if ((Watched == DefaultEdit || Watched == TranslationEdit) && Event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TQMEditorPane::ArrangeEditors() {
    const int mid = width() / 2;
    DefaultEdit->resize(mid - DefaultEdit->x() - 2, DefaultEdit->height());
    TranslationEditTitleBar->move(mid + 2, TranslationEditTitleBar->y());
    TranslationEdit->setGeometry(TranslationEditTitleBar->x() + TranslationEditTitleBar->width() + 2,
                                 TranslationEdit->y(), DefaultEdit->width(), TranslationEdit->height());
    FindingsList->setGeometry(TranslationEditTitleBar->x(), FindingsList->y(),
                              TranslationEdit->x() + TranslationEdit->width() - TranslationEditTitleBar->x(),
                              FindingsList->height());
}

void TQMEditorPane::PaintVerticalTitle(QPainter& Canvas, const QWidget& Bar, const QString& Caption, int Y) {
    DrawHorizontalGradient(Canvas, QRect(0, 0, Bar.width(), Bar.height()), kTitleTopColor, kTitleBottomColor);
    // Only the style belongs to the font here; the painter turns the text by 90 degrees.
    QFont font = Bar.font();
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    Canvas.save();
    Canvas.setFont(font);
    Canvas.setPen(Qt::black);
    // The text's top-left corner sits at (-1, Y) and the text runs upwards from there, reading
    // from bottom to top.
    Canvas.translate(-1, Y);
    Canvas.rotate(-90);
    Canvas.drawText(0, QFontMetrics(font).ascent(), Caption);
    Canvas.restore();
}
