/*
 * Starts the application, passing the delegate as a class name, not an object.
 */
#include "app/AppDelegate.h"

#include "kit/foundation/ClassRegistry.h"
#include "kit/ui/Application.h"

int main(int argc, char** argv)
{
    kit::ApplicationMain(argc, argv, std::nullopt, kit::stringFromClass<AppDelegate>());
    return 0;
}
