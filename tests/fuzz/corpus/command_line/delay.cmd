QX_Delay(250)
