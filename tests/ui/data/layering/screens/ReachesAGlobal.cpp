// A screen that reaches the process's session instead of its context: the check refuses it.
void show()
{
    ModelLocator::i()->shopCart();
}
