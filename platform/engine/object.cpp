#include "platform/engine/object.h"

namespace platform {

Object::~Object() {
    if (!cell_) return;
    if (cell_->refs == 0)
        delete cell_;
    else
        cell_->target = nullptr;  // the last handle frees the cell
}

detail::LifeCell* Object::lifeCell() {
    if (!cell_) cell_ = new detail::LifeCell{this, 0};
    return cell_;
}

}  // namespace platform
