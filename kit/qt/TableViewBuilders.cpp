/*
 * Builds a TableView from storyboard properties and adds that builder to the shared table under
 * "TableView". The style is read first because the constructor needs it; heights, colours,
 * prototypes and static cells are then applied to the finished object. Mistakes are reported and
 * the table is still returned, but their reach differs: a bad prototype is skipped alone, while a
 * bad static cell drops all the static cells.
 */
#include "kit/qt/StoryboardViews.h"

#include "kit/ui/TableView.h"

#include <map>

namespace kit::qt {
namespace {

// "cells": [ [ { "text": "...", "detail": "...", "style": "subtitle", "accessory": "disclosureIndicator" } ], ... ]:
// the static cells, one list per section.
void readStaticCells(const StoryboardProperties& properties, TableView& table,
    const std::map<std::string, TableViewCellStyle>& cellStyles)
{
    static const std::map<std::string, TableViewCellAccessoryType> accessories = {
        { "none", TableViewCellAccessoryType::None },
        { "disclosureIndicator", TableViewCellAccessoryType::DisclosureIndicator },
        { "detailDisclosureButton", TableViewCellAccessoryType::DetailDisclosureButton },
        { "checkmark", TableViewCellAccessoryType::Checkmark },
    };
    // Without the key setStaticCells is never called, whereas an empty array does call it, with no
    // sections.
    if (!properties.has("cells"))
        return;
    QJsonValue value = properties.object().value(QLatin1String("cells"));
    if (!value.isArray()) {
        properties.report("\"cells\" must be an array of sections, each an array of cells");
        return;
    }
    // Sections are gathered here and handed over only at the end, so an early return never leaves
    // the table with part of its cells.
    std::vector<std::vector<TableView::StaticCell>> sections;
    for (const QJsonValue& sectionValue : value.toArray()) {
        if (!sectionValue.isArray()) {
            properties.report("a section of \"cells\" must be an array of cells");
            return;
        }
        // An empty inner array still adds a section, which keeps section indexes equal to those in
        // the storyboard. The reference holds only until the next emplace_back, so it must not be
        // kept beyond this pass.
        auto& rows = sections.emplace_back();
        for (const QJsonValue& cellValue : sectionValue.toArray()) {
            QJsonObject cell = cellValue.toObject();
            TableView::StaticCell content;
            content.text = cell.value(QLatin1String("text")).toString().toStdString();
            // The detail is assigned only when the key exists, so a cell without one keeps
            // StaticCell's initial value rather than an empty text.
            if (cell.contains(QLatin1String("detail")))
                content.detail = cell.value(QLatin1String("detail")).toString().toStdString();
            // toString falls back to its argument when the key is absent or the value is not a
            // string, so the lookup below fails only for a string that cellStyles does not list.
            // The accessory is read the same way, with "none".
            std::string styleName
                = cell.value(QLatin1String("style")).toString(QStringLiteral("default")).toStdString();
            auto style = cellStyles.find(styleName);
            if (style == cellStyles.end()) {
                properties.report("a static cell has an unknown style \"" + styleName + "\"");
                return;
            }
            content.style = style->second;
            std::string accessoryName
                = cell.value(QLatin1String("accessory")).toString(QStringLiteral("none")).toStdString();
            auto accessory = accessories.find(accessoryName);
            if (accessory == accessories.end()) {
                properties.report("a static cell has an unknown accessory \"" + accessoryName + "\"");
                return;
            }
            content.accessoryType = accessory->second;
            rows.push_back(std::move(content));
        }
    }
    table.setStaticCells(std::move(sections));
}

// { "class": "TableView", "properties": { "style": "grouped", "rowHeight": 60, "separatorColor": ...,
//   "backgroundColor": ..., "prototypes": [ { "reuseIdentifier": "Cell", "style": "subtitle" } ] } }
std::unique_ptr<View> buildTableView(const StoryboardProperties& properties)
{
    static const std::map<std::string, TableViewStyle> tableStyles = {
        { "plain", TableViewStyle::Plain },
        { "grouped", TableViewStyle::Grouped },
    };
    // Prototypes and static cells accept the same style names, so this map also goes to
    // readStaticCells.
    static const std::map<std::string, TableViewCellStyle> cellStyles = {
        { "default", TableViewCellStyle::Default },
        { "value1", TableViewCellStyle::Value1 },
        { "value2", TableViewCellStyle::Value2 },
        { "subtitle", TableViewCellStyle::Subtitle },
    };
    // An unknown name is reported by namedProperty and then treated like an absent one: the table
    // is plain.
    TableViewStyle style
        = namedProperty(properties, "style", tableStyles, "table view style").value_or(TableViewStyle::Plain);
    auto table = std::make_unique<TableView>(style);
    if (auto height = properties.number("rowHeight"))
        table->setRowHeight(*height);
    if (auto color = properties.color("backgroundColor"))
        table->setBackgroundColor(*color);
    if (auto color = properties.color("separatorColor"))
        table->setSeparatorColor(*color);
    // Only the report happens here. The loop below needs no guard, since toArray gives an empty
    // array for an absent key or another type.
    if (properties.has("prototypes") && !properties.object().value(QLatin1String("prototypes")).isArray())
        properties.report("\"prototypes\" must be an array of { \"reuseIdentifier\", \"style\" }");
    for (const QJsonValue& value : properties.object().value(QLatin1String("prototypes")).toArray()) {
        QJsonObject prototype = value.toObject();
        std::string identifier = prototype.value(QLatin1String("reuseIdentifier")).toString().toStdString();
        // A missing, empty or non-string identifier ends up here; the remaining prototypes are
        // still registered.
        if (identifier.empty()) {
            properties.report("a cell prototype has no \"reuseIdentifier\"");
            continue;
        }
        // Only an absent style means "default". A style that is not a string becomes an empty
        // text, which the lookup rejects and reports.
        std::string styleName = prototype.contains(QLatin1String("style"))
            ? prototype.value(QLatin1String("style")).toString().toStdString()
            : "default";
        auto it = cellStyles.find(styleName);
        if (it == cellStyles.end()) {
            properties.report("cell prototype \"" + identifier + "\" has an unknown style \"" + styleName + "\"");
            continue;
        }
        table->registerPrototype(identifier, it->second);
    }
    readStaticCells(properties, *table, cellStyles);
    return table;
}

} // namespace

// The table view; the storyboard binds "cell:<reuseIdentifier>" of each prototype (a segue from a row).
void addTableViewBuilders(StoryboardViewTable& table)
{
    table["TableView"] = buildTableView;
}

} // namespace kit::qt
