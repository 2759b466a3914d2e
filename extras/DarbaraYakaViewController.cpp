/*
 * Answers the table's count questions with fixed numbers and reacts to the about button with a
 * notice that has one button. connect ties that button to its handler through the action name.
 */
#include "extras/DarbaraYakaViewController.h"

#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/AlertController.h"
#include "kit/ui/Connections.h"

KIT_REGISTER_CLASS(DarbaraYakaViewController);

DarbaraYakaViewController::DarbaraYakaViewController() = default;

void DarbaraYakaViewController::connect(kit::Connections& connections)
{
    kit::TableViewController::connect(connections);
    connections.action("aboutBarButton:", &DarbaraYakaViewController::aboutBarButton);
}

void DarbaraYakaViewController::viewDidLoad()
{
    kit::TableViewController::viewDidLoad();
}

long DarbaraYakaViewController::numberOfSectionsInTableView(kit::TableView&)
{
    // The last section's row count comes from its index, so raising this to 4 would add a section
    // with 3 rows unless numberOfRowsInSection gets a case for it.
    return 3;
}

// 1 and 2 rows, then as many rows as the section's index: 1, 2, 2.
long DarbaraYakaViewController::numberOfRowsInSection(kit::TableView&, long section)
{
    switch (section) {
    case 0:
        return 1;
    case 1:
        return 2;
    default:
        return section;
    }
}

void DarbaraYakaViewController::aboutBarButton(kit::Object*)
{
    // The alert has a message but no title, and its one action carries no handler.
    auto alert = kit::AlertController::alertControllerWithTitle(std::nullopt, unitsTexts::notYetMessage,
        kit::AlertControllerStyle::Alert);
    alert->addAction(kit::AlertAction::actionWithTitle(unitsTexts::okTitle, kit::AlertActionStyle::Destructive));
    presentViewController(alert, true);
}
