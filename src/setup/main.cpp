// The sysop's installer for the module.
int main() { return 0; }
