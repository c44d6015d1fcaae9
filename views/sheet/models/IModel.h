#pragma once
// IModel: marks the item models of the sheets (table models and their proxies) behind IBase.

#include "storage/IBase.h"

class IModel : public virtual IBase {};

Q_DECLARE_INTERFACE(IModel, "KVT.IModel/1.0")
