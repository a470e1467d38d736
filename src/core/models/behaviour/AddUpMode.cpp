/*
 * Folds a list of numbers in one pass into sum, smallest and largest, then lets the mode pick the
 * answer.
 */
#include "core/models/behaviour/AddUpMode.h"

namespace kv {

double apply(AddUpMode mode, const QList<double>& numbers)
{
    // Must come first: first() needs an element, and the average would otherwise divide by zero.
    if (numbers.isEmpty()) return 0;
    double sum = 0;
    double smallest = numbers.first();
    double largest = numbers.first();
    for (const double number : numbers) {
        sum += number;
        if (number < smallest) smallest = number;
        if (number > largest) largest = number;
    }
    switch (mode) {
    case AddUpMode::total:
        return sum;
    case AddUpMode::howMany:
        return double(numbers.size());
    case AddUpMode::average:
        return sum / double(numbers.size());
    case AddUpMode::smallest:
        return smallest;
    case AddUpMode::largest:
        return largest;
    }
    // Reached only if mode holds a value outside the enumerators.
    return sum;
}

} // namespace kv
