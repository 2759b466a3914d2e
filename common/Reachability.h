#pragma once

// Whether the network can be reached at all, asked afresh at each call.
class Reachability {
public:
    static bool isConnectedToNetwork();
};
