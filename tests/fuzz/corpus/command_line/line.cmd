QX_LnXY(1000, 2000) ; line
