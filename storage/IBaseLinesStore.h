#pragma once
// The owner of a document's baselines blob, as the storage sees it when it opens or saves the
// document. The project object implements it.

class IBaseLinesStore {
public:
    virtual ~IBaseLinesStore() = default;
    // Appends the baselines held in a blob; returns the bytes consumed.
    virtual int LoadBaseLines(const char *blob, int size) = 0;
    // Writes the blob into buffer; with a null buffer or a size of 0 returns the size needed.
    virtual int SaveBaseLines(char *buffer, int size) = 0;
};
