// The setup program's title screen and menu.
