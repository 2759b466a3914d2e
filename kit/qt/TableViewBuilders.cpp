#include "kit/qt/StoryboardViews.h"

#include "kit/ui/TableView.h"

#include <map>

namespace kit::qt {
namespace {

// { "class": "TableView", "properties": { "style": "grouped", "rowHeight": 60, "separatorColor": ...,
//   "backgroundColor": ..., "prototypes": [ { "reuseIdentifier": "Cell", "style": "subtitle" } ] } }
std::unique_ptr<View> buildTableView(const StoryboardProperties& properties)
{
    static const std::map<std::string, TableViewStyle> tableStyles = {
        { "plain", TableViewStyle::Plain },
        { "grouped", TableViewStyle::Grouped },
    };
    static const std::map<std::string, TableViewCellStyle> cellStyles = {
        { "default", TableViewCellStyle::Default },
        { "value1", TableViewCellStyle::Value1 },
        { "value2", TableViewCellStyle::Value2 },
        { "subtitle", TableViewCellStyle::Subtitle },
    };
    TableViewStyle style = TableViewStyle::Plain;
    if (auto name = properties.string("style")) {
        auto it = tableStyles.find(*name);
        if (it != tableStyles.end())
            style = it->second;
        else
            properties.report("unknown table view style \"" + *name + "\"");
    }
    auto table = std::make_unique<TableView>(style);
    if (auto height = properties.number("rowHeight"))
        table->setRowHeight(*height);
    if (auto color = properties.color("backgroundColor"))
        table->setBackgroundColor(*color);
    if (auto color = properties.color("separatorColor"))
        table->setSeparatorColor(*color);
    if (properties.has("prototypes") && !properties.object().value(QLatin1String("prototypes")).isArray())
        properties.report("\"prototypes\" must be an array of { \"reuseIdentifier\", \"style\" }");
    for (const QJsonValue& value : properties.object().value(QLatin1String("prototypes")).toArray()) {
        QJsonObject prototype = value.toObject();
        std::string identifier = prototype.value(QLatin1String("reuseIdentifier")).toString().toStdString();
        if (identifier.empty()) {
            properties.report("a cell prototype has no \"reuseIdentifier\"");
            continue;
        }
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
    return table;
}

} // namespace

// The table view; the storyboard binds "cell:<reuseIdentifier>" of each prototype (a segue from a row).
void addTableViewBuilders(StoryboardViewTable& table)
{
    table["TableView"] = buildTableView;
}

} // namespace kit::qt
