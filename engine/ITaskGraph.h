#pragma once
// ITaskGraph: the engine's cache of the dependency and hierarchy graphs. Whoever changes links or
// the outline calls reset(); the next scheduling pass builds the graphs again.

class ITaskGraph {
public:
    virtual ~ITaskGraph() = default;
    // Empties both graphs and both orders and marks the cache for rebuilding.
    virtual void reset() = 0;
};
