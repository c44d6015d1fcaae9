/*
 * Computes a custom column cell in two steps: computeText makes the text from the formula or
 * lookup table, and indicatorImageIndex picks an image for that text. The value method joins them
 * according to the display kind and role. The handler passes itself to the formula and to the
 * conditions, which can read the object's fields through it.
 */
#include "fields/UserColumnDataHandler.h"

#include "fields/GraphIndicatorsImageStorage.h"

#include <QCoreApplication>

QString CUserColumnDataHandler::computeText(const CustomFieldSettings &settings, int field, bool *success) {
    bool succeeded = false;
    QString text;
    if (settings.valueKind == CustomValueFormula && settings.formula()) {
        const ScriptEngine::CScriptResult result = settings.formula()->evaluate(this);
        succeeded = !result.failed();
        text = result.text;
    } else if (settings.valueKind == CustomValueLookup && settings.lookupTable()) {
        // A value outside the table is replaced by the error text, whereas a failed formula keeps
        // the text of its own result. With neither source the text stays empty and success is
        // false.
        text = lookupValueText(field, *settings.lookupTable());
        succeeded = settings.lookupTable()->containsValue(text);
        if (!succeeded)
            text = QCoreApplication::translate("CUserColumnDataHandler", "#OUT OF RANGE");
    }
    if (success)
        *success = succeeded;
    return text;
}

int CUserColumnDataHandler::indicatorImageIndex(const CustomFieldIndicators *indicators, const QString &valueText) {
    if (!indicators || indicators->conditions.isEmpty())
        return -1;
    const int match = indicators->findMatchingCondition(this, valueText);
    if (match < 0)
        return -1;
    const int image = indicators->conditions.at(match).imageIndex;
    // The index comes from the settings, so it is checked against the loaded images: with 3
    // images, 0 to 2 pass and 3 gives -1.
    return image >= 0 && image < CGraphIndicatorsImageStorage::instance().images.size() ? image : -1;
}

QVariant CUserColumnDataHandler::value(const CustomFieldSettings *settings, int field, int role) {
    if (!settings)
        return {};
    // Success is not asked for here, so error texts reach the cell; in indicator display a failure
    // leaves the cell empty.
    if (role == Qt::DisplayRole && settings->displayKind == CustomDisplayData)
        return computeText(*settings, field);
    if (settings->displayKind != CustomDisplayIndicators || !settings->indicators)
        return {};
    if (role == Qt::DisplayRole && !settings->indicators->showDataBeside)
        return {};
    if (role != Qt::DisplayRole && role != Qt::DecorationRole)
        return {};
    bool succeeded = false;
    const QString text = computeText(*settings, field, &succeeded);
    if (!succeeded)
        return {};
    // This holds for the display role too: the text beside the image appears only when a condition
    // matches.
    const int image = indicatorImageIndex(settings->indicators.get(), text);
    if (image < 0)
        return {};
    if (role == Qt::DisplayRole)
        return text;
    return CGraphIndicatorsImageStorage::instance().images.at(image);
}
