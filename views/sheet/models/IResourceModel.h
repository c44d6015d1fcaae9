#pragma once
// IResourceModel: asks any table with resource rows for the resource of a row (the resource
// sheet, the assign-resources dialog). Proxies reach it through their source model.

class IResource;

class IResourceModel {
public:
    virtual ~IResourceModel() = default;
    // The resource shown in the model row; null for an empty row.
    virtual IResource *resourceAtRow(int row) const = 0;
};
