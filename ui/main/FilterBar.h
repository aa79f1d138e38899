#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TQMDBViewModel;

// The filter bar above the tree: the state filter with its counts, the text and its options, and
// Ctrl+L to reach the text. The counts follow the tree's model; what is chosen is said
// (FilterChanged) and applied by the window.
class TQMFilterBar : public QWidget {
    Q_OBJECT
public:
    TQMFilterBar(TQMDBViewModel& Model, QWidget* Parent);

    // Keys that stay the window's while the text field has the focus (Next/Previous Unfinished).
    void SetWindowKeys(std::function<bool(const QKeyEvent&)> IsWindowKey) { FIsWindowKey = std::move(IsWindowKey); }
    // The state filters' captions with their counts, as the model counts now.
    void UpdateCaptions();
    // Why the text is no valid filter; empty hides the message.
    void ShowFault(const QString& Fault);

    QComboBox* StateFilterBox = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QCheckBox* FilterRegexCheckbox = nullptr;
    QLabel* FilterMessage = nullptr;

signals:
    void FilterChanged();
    // Esc in an empty text field: the keys go back to the tree.
    void LeaveRequested();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TQMDBViewModel& FModel;
    std::function<bool(const QKeyEvent&)> FIsWindowKey;
};
