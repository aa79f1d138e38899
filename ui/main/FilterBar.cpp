/*
 * Builds the bar above the tree: a state combo box, a text field and a regular-expression check
 * box on one row, with a red fault line beneath. Any change to the three controls is passed on as
 * one FilterChanged signal; the window applies the filter and sends any fault back through
 * ShowFault. The combo's items follow the model's StateFilters() by index, and their captions are
 * rewritten by UpdateCaptions whenever the model emits CountsChanged. An event filter on the text
 * field gives chosen keys back to the window and turns Esc into clearing or leaving.
 */
#include "ui/main/FilterBar.h"

#include "ui/main/DBViewModel.h"
#include "ui/main/StringFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// A filter whose Pending callback reports true shows "checking…" instead of a number, because its
// count is not known yet; a filter without a Pending callback always shows its count after its
// caption.
QString StateCaption(const TQMStateFilter& Filter, int Count) {
    if (Filter.Pending && Filter.Pending())
        return QStringLiteral("%1 (checking\u2026)").arg(Filter.Caption);
    return QStringLiteral("%1 (%2)").arg(Filter.Caption).arg(Count);
}

} // namespace

TQMFilterBar::TQMFilterBar(TQMDBViewModel& Model, QWidget* Parent) : QWidget(Parent), FModel(Model) {
    setObjectName(QStringLiteral("FilterBar"));
    // The message of a faulty expression goes on a line of its own under the controls, so that
    // the field keeps its width while the translator mends what is typed in it.
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(4, 2, 4, 2);
    lines->setSpacing(2);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    lines->addLayout(layout);

    auto* stateLabel = new QLabel(QStringLiteral("&Show:"), this);
    stateLabel->setObjectName(QStringLiteral("StateFilterLabel"));
    StateFilterBox = new QComboBox(this);
    StateFilterBox->setObjectName(QStringLiteral("StateFilterBox"));
    StateFilterBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stateLabel->setBuddy(StateFilterBox);

    FilterEdit = new QLineEdit(this);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setClearButtonEnabled(true);
    FilterEdit->setPlaceholderText(QStringLiteral("Filter native text, translation and comment (Ctrl+L)"));
    FilterEdit->setToolTip(QStringLiteral("Shows the strings whose native text, translation or comment contains "
                                          "this text, and every string of a group whose name does. Esc clears it."));
    FilterEdit->installEventFilter(this);

    FilterRegexCheckbox = new QCheckBox(QStringLiteral("Regular e&xpression"), this);
    FilterRegexCheckbox->setObjectName(QStringLiteral("FilterRegexCheckbox"));

    FilterMessage = new QLabel(this);
    FilterMessage->setObjectName(QStringLiteral("FilterMessage"));
    QPalette colours = FilterMessage->palette();
    colours.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    FilterMessage->setPalette(colours);
    FilterMessage->setTextFormat(Qt::PlainText);
    // A long message is cut at the bar's end rather than widening the window; the tool tip has it whole.
    FilterMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FilterMessage->hide();

    layout->addWidget(stateLabel);
    layout->addWidget(StateFilterBox);
    layout->addWidget(FilterEdit, 1);
    layout->addWidget(FilterRegexCheckbox);
    lines->addWidget(FilterMessage);

    // Items start with a count of 0; the real counts appear only once UpdateCaptions runs, as on
    // the model's CountsChanged.
    for (const TQMStateFilter& filter : FModel.StateFilters())
        StateFilterBox->addItem(StateCaption(filter, 0));
    // All three controls feed the same signal, so the window reads the whole filter again on any
    // change rather than learning which part moved.
    connect(StateFilterBox, &QComboBox::currentIndexChanged, this, &TQMFilterBar::FilterChanged);
    connect(FilterEdit, &QLineEdit::textChanged, this, &TQMFilterBar::FilterChanged);
    connect(FilterRegexCheckbox, &QCheckBox::toggled, this, &TQMFilterBar::FilterChanged);
    connect(&FModel, &TQMDBViewModel::CountsChanged, this, &TQMFilterBar::UpdateCaptions);

    auto* focusFilter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    focusFilter->setObjectName(QStringLiteral("FilterShortcut"));
    connect(focusFilter, &QShortcut::activated, this, [this] {
        FilterEdit->setFocus(Qt::ShortcutFocusReason);
        FilterEdit->selectAll();
    });
}

void TQMFilterBar::UpdateCaptions() {
    const std::vector<TQMStateFilter>& filters = FModel.StateFilters();
    // Combo item f stands for StateFilters()[f] and StateCount(f); an item is added when the model
    // has more filters than the box, and a caption is set only when its text differs.
    for (std::size_t f = 0; f < filters.size(); ++f) {
        const QString caption = StateCaption(filters[f], FModel.StateCount(int(f)));
        if (int(f) >= StateFilterBox->count())
            StateFilterBox->addItem(caption);
        else if (StateFilterBox->itemText(int(f)) != caption)
            StateFilterBox->setItemText(int(f), caption);
    }
}

void TQMFilterBar::ShowFault(const QString& Fault) {
    FilterMessage->setText(Fault);
    FilterMessage->setToolTip(Fault);
    FilterMessage->setVisible(!Fault.isEmpty());
}

bool TQMFilterBar::eventFilter(QObject* Watched, QEvent* Event) {
    // Only key presses and shortcut overrides aimed at the text field are handled here; everything
    // else goes to the base class.
    if (Watched != FilterEdit || (Event->type() != QEvent::KeyPress && Event->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(Watched, Event);
    auto& key = static_cast<QKeyEvent&>(*Event);
    // Ignoring a ShortcutOverride and returning true lets the window's shortcut fire instead of
    // the field taking the key; without FIsWindowKey, or for a key it rejects, the field keeps the
    // key.
    if (Event->type() == QEvent::ShortcutOverride) {
        // The window's keys stay the window's.
        if (!FIsWindowKey || !FIsWindowKey(key))
            return false;
        Event->ignore();
        return true;
    }
    // Esc clears the text; in an empty field it gives the keys back.
    if (key.key() != Qt::Key_Escape || key.modifiers() != Qt::NoModifier)
        return false;
    if (FilterEdit->text().isEmpty())
        emit LeaveRequested();
    else
        FilterEdit->clear();
    // Esc is consumed in both cases so the field does not act on it as well.
    return true;
}
