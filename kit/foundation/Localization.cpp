/*
 * Picks Arabic or English from the user's preferred-language list and installs the Qt translators
 * to match. The chosen language and its translators are kept in one shared record, which is
 * compared first, so that applying an unchanged preference does nothing. A change to English only
 * removes what was installed.
 */
#include "kit/foundation/Localization.h"

#include "kit/foundation/Log.h"
#include "kit/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace kit {
namespace {

// "ar", "ar-IQ" and "ar_IQ" are Arabic; the language is the part before the region.
std::string languageOf(const std::string& tag)
{
    return tag.substr(0, tag.find_first_of("-_"));
}

struct Translators {
    // Matches the empty pointers below: with no translators installed the texts are English.
    std::string language = "en";
    std::unique_ptr<QTranslator> kit;
    std::unique_ptr<QTranslator> qtBase;
};

Translators& translators()
{
    static Translators installed;
    return installed;
}

void removeTranslators(Translators& installed)
{
    for (auto* translator : { &installed.kit, &installed.qtBase }) {
        // Qt holds only a bare pointer to an installed translator, so it is taken out before it is
        // freed.
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}

} // namespace

std::string localizationForPreferredLanguages(const PlistValue* preferredLanguages)
{
    const PlistValue::Array* list = preferredLanguages ? preferredLanguages->array() : nullptr;
    if (!list)
        return "en";
    // Unusable entries are passed over: for "fr-FR", the integer 7, "ar-IQ" and "en" the answer is
    // "ar".
    for (const PlistValue& entry : *list) {
        const std::string* tag = entry.string();
        if (!tag)
            continue;
        std::string language = languageOf(*tag);
        if (language == "ar" || language == "en")
            return language;
    }
    return "en";
}

void applyPreferredLanguages()
{
    // Translators are installed on the application object; until it exists nothing is recorded, so
    // a later call still does the work.
    if (!QCoreApplication::instance())
        return;
    std::string wanted
        = localizationForPreferredLanguages(UserDefaults::standardUserDefaults().objectForKey(preferredLanguagesKey));
    Translators& installed = translators();
    if (wanted == installed.language)
        return;
    removeTranslators(installed);
    // Recorded before loading, so a failed load is not tried again until another language is
    // wanted.
    installed.language = wanted;
    if (wanted == "en")
        return; // kit's texts are written in English
    // kit's own translations are compiled into the program; Qt's come with Qt.
    installed.kit = std::make_unique<QTranslator>();
    if (installed.kit->load(QStringLiteral(":/kit/translations/kit_") + QString::fromStdString(wanted)))
        QCoreApplication::installTranslator(installed.kit.get());
    else
        NSLog("kit: no translations of its own for " + wanted);
    installed.qtBase = std::make_unique<QTranslator>();
    if (installed.qtBase->load(QStringLiteral("qtbase_") + QString::fromStdString(wanted),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(installed.qtBase.get());
}

std::string currentLocalization()
{
    return translators().language;
}

} // namespace kit
