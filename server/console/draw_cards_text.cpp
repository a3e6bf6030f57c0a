#include "server/console/draw_cards_text.h"

namespace pallix::server {

std::string cardsText(const std::vector<int>& orderNos) {
    std::string text = "[";
    for (int orderNo : orderNos) {
        if (text.size() > 1) text += ',';
        text += std::to_string(orderNo);
    }
    return text + "]";
}

std::vector<int> parseCardsText(std::string_view text) {
    std::vector<int> numbers;
    int value = 0;
    bool inNumber = false;
    for (char c : text) {
        if (c >= '0' && c <= '9' && value < 100'000'000) {
            value = value * 10 + (c - '0');
            inNumber = true;
        } else {
            if (inNumber) numbers.push_back(value);
            value = 0;
            inNumber = false;
        }
    }
    if (inNumber) numbers.push_back(value);
    return numbers;
}

}  // namespace pallix::server
