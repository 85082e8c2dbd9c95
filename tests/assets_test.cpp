// placeholder until the asset tests land
