#pragma once
// Asking the user for the parameters of the task filters that need them: a date range (kind 3),
// a task number range typed as "N - N" (kind 7) and a resource name (kind 9). Unusable answers are
// refused with a "Filter: ..." warning. The prompts go through an installable service so that
// tests answer them without showing a window.

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <memory>

class IDocument;

class ITaskFilterPrompts {
public:
    virtual ~ITaskFilterPrompts() = default;
    // Two dates; false when cancelled. The dates may come back invalid (nothing chosen).
    virtual bool askDateRange(QDate &first, QDate &second) = 0;
    // One line of text; false when cancelled.
    virtual bool askText(const QString &title, const QString &label, QString &text) = 0;
    // One item of a list (the first one current, not editable); false when cancelled.
    virtual bool askItem(const QString &title, const QString &label, const QStringList &items, QString &item) = 0;
};

// Installs the prompts (null restores the dialogs over the main window); returns the replaced one.
std::shared_ptr<ITaskFilterPrompts> setTaskFilterPrompts(std::shared_ptr<ITaskFilterPrompts> prompts);

// Asks for the parameters of kinds 3, 7 and 9: true with both values filled when the user gave
// usable ones. Other kinds, a cancel or unusable values: false.
bool askTaskFilterParameters(IDocument *document, int kind, QVariant &first, QVariant &second);

// The task range of a typed text: the first two numbers separated by non-digits, in the order
// given; false (after the warning) when there are none or a number does not fit an int.
bool parseTaskRange(const QString &text, int &first, int &second);
