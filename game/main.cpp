// Program entry. Replaced by the real start-up once the application object exists.
int main()
{
    return 0;
}
